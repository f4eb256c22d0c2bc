#pragma once

// The kind of document being built; the engine's encoding and list rendering branch on it.
enum OutputKind {
    okDOCX = 0,
    okPPTX = 1,
    okTXT = 2,
    okHTML = 3,
};
