// Every dialog template of the program; add a line here when a dialog file is added.
#pragma once

#include "platform/core/resource_types.h"

// extern const DialogTemplate NEW_DIALOG;  and  QUORBEL_DIALOG(NEW_DIALOG) \ in the list below.

extern const DialogTemplate ABOUT_DIALOG;
extern const DialogTemplate CERTIFICATE_DIALOG;
extern const DialogTemplate DATETIME_DIALOG;
extern const DialogTemplate DOWNLOG_DIALOG;
extern const DialogTemplate HOSTKEY_DIALOG;
extern const DialogTemplate NEW_DIALOG;
extern const DialogTemplate OPTIONS_DIALOG;
extern const DialogTemplate SETTING_DIALOG;
extern const DialogTemplate UPLOADLOG_DIALOG;
extern const DialogTemplate USERNAME_DIALOG;
extern const DialogTemplate XFRDLG_DIALOG;

#define QUORBEL_DIALOG_LIST          \
    QUORBEL_DIALOG(NEW_DIALOG)       \
    QUORBEL_DIALOG(DATETIME_DIALOG)  \
    QUORBEL_DIALOG(OPTIONS_DIALOG)   \
    QUORBEL_DIALOG(SETTING_DIALOG)   \
    QUORBEL_DIALOG(ABOUT_DIALOG)     \
    QUORBEL_DIALOG(DOWNLOG_DIALOG)   \
    QUORBEL_DIALOG(UPLOADLOG_DIALOG) \
    QUORBEL_DIALOG(XFRDLG_DIALOG)    \
    QUORBEL_DIALOG(USERNAME_DIALOG)  \
    QUORBEL_DIALOG(HOSTKEY_DIALOG)   \
    QUORBEL_DIALOG(CERTIFICATE_DIALOG)
