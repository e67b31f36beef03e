// Fonts of the display: which FLTK font shows a logical font, real text metrics for the drawing
// layer, and the label type that shows texts as they are.
#pragma once

#include <FL/Enumerations.H>

#include "platform/gdi/font_metrics.h"

struct DisplayFont {
    Fl_Font face;
    Fl_Fontsize size;
};

// The character height in pixels becomes the FLTK size; weight, italics and the face's family
// choose the face.
DisplayFont display_font_for(const LOGFONT& font);
// "MS Sans Serif" 8 points, the font of the dialogs and of the standard controls.
DisplayFont dialog_font();

// Asks FLTK for the figures; needs the display open.
const FontMeasurer& display_font_measurer();

// Labels drawn with this type show '@' as it is (FLTK would read a symbol); an '&' marks the next
// letter where the widget reads shortcuts, as on the original platform.
constexpr Fl_Labeltype PLAIN_LABEL = FL_FREE_LABELTYPE;
void register_plain_label();
// Called with the text and colour of each plain label as it is drawn (nullptr: none). FLTK shows
// the highlighted item of an open menu in the contrasting colour, and says so nowhere else.
using LabelWatcher = void (*)(const char* text, Fl_Color color);
void watch_plain_labels(LabelWatcher watcher);
