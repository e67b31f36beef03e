// Which kind of FLTK view mirrors a window: standard controls become widgets; owner-drawn controls,
// statics that the program paints itself and windows of the program's own classes show their
// backing store.
#pragma once

#include "platform/types.h"

enum class ViewKind {
    TopLevel,
    Painted,
    PaintedButton,
    PaintedList,
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Edit,
    StaticText,
    StaticFrame,
    StaticIcon,
    ListBox,
    DropDownList,
    ComboBox,
    SpinArrows,
};

// Read afresh at each sync: a program may give a static its own procedure after creating it.
ViewKind view_kind_of(HWND hwnd);
