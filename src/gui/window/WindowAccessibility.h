#pragma once

// How the window's pop-up panels meet assistive tools (screen readers): as panes, and while
// hidden with nothing inside them to offer (their lists would say their items are showing and
// focused). Installed once, before the first panel is made; setUpCallout asks for it.
void installWindowAccessibility();
