// The help area of the status line: a one-line description of the menu item under the cursor or of
// the toolbar button being held.
#pragma once

#include "platform/types.h"

void ClearHelpArea();
// Clears the help area and writes the command's help text there; other commands leave it empty.
void ShowCommandHelp(UINT command);
// The command whose help the area shows; 0 while it is empty.
UINT ShownHelpCommand();
