#pragma once

#include <functional>

// Whether a refused answer is shown to the user (the box marked, the rule's message) or only
// reported to the caller.
enum class RefusalFeedback { Silent, Shown };

// Records the answer in the answer box into the session; false when its question's rule refuses
// it. The main window hands the question page's recorder to the widgets that move on from a
// question, so none of them reaches into the page.
using AnswerRecorder = std::function<bool(RefusalFeedback)>;
