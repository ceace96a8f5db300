#pragma once

namespace brindle {

// What the screen reader reads of every item, beyond what the toolkit gives: a disabled control
// says it is disabled, and a password field says its name and never its password (the toolkit
// leaves the first out and hands the typed text to any program that reads the session's
// accessibility tree), and a dialog or sheet carries its title. Installed once, before the first window.
void installAccessibleItems();

} // namespace brindle
