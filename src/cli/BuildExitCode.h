#pragma once

// What pelko-build's exit code tells a script.
enum BuildExitCode {
    ExitBuilt = 0,
    ExitTemplateFailed = 1, // the template cannot be used or processed
    ExitUsage = 2,
    ExitIncomplete = 3, // a question has no answer
    ExitCannotWrite = 4,
    ExitFindings = 5,   // --check found something, --strict refused, a split reference stayed split
    ExitRowsFailed = 6, // --batch: at least one row was not built
    ExitOutputKind = 7, // the output kind cannot be made here (PDF without LibreOffice, or from text)
};
