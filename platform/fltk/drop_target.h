// Drops on a main window belong to the window, whatever child is below the mouse at the release.
#pragma once

void aim_drops_at_top_windows();
