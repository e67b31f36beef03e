// The numbers that the menu, the toolbar, the status line's help, the main window, the run and the
// batch front-end agree on: commands, controls, private messages, timers and string-table entries,
// each declared here once.
#pragma once

#include "platform/types.h"

// Commands of the menu and the toolbar (WM_COMMAND).
constexpr UINT CMD_EXIT = 11;
constexpr UINT CMD_PASTE = 112;
constexpr UINT CMD_DELETE = 115;
constexpr UINT CMD_CONFIG = 118;
constexpr UINT CMD_NEW = 119;
constexpr UINT CMD_SHOW_LOG = 120;
constexpr UINT CMD_SELECT_ALL = 121;
constexpr UINT CMD_UNDO = 122;  // puts back what the last Delete removed
constexpr UINT CMD_RECEIVE = 2000;
constexpr UINT CMD_NEXT_RECEIVE = 2001;  // posted by the run for its next entry, in no menu
constexpr UINT CMD_SEND = 2003;
constexpr UINT CMD_RECEIVE_LATER = 2101;
constexpr UINT CMD_SEND_LATER = 2111;
constexpr UINT CMD_NEXT_SEND = 2112;  // posted by the run for its next entry, in no menu
constexpr UINT CMD_ABOUT = 3001;
constexpr UINT CMD_HELP = 5006;
constexpr UINT CMD_DROP_WINDOW = 51682;

// Items that the drop window adds to its system menu (WM_SYSCOMMAND).
constexpr UINT SC_DROP_HELP = 123;
constexpr UINT SC_SWITCH_MODE = 125;
// The menu of one entry, on the right button in the work list.
constexpr UINT CMD_RECEIVE_ENTRY = 126;
constexpr UINT CMD_SEND_ENTRY = 127;
constexpr UINT CMD_DELETE_ENTRY = 128;
constexpr UINT CMD_COPY_URL = 129;
constexpr UINT CMD_OPEN_FOLDER = 130;

// Controls of the main window; their notifications arrive as commands of the same number.
constexpr int QUEUE_LIST_ID = 14;
constexpr int MODE_LIST_ID = 1110;
constexpr UINT CMD_MODE = MODE_LIST_ID;
constexpr UINT CMD_IGNORED = 1006;  // a command with no action

// Private messages, all posted to the main window.
constexpr UINT UM_DATA_RECV = 1026;      // FD_READ, FD_CLOSE of the download data socket
constexpr UINT UM_CTRL_EVENT = 1027;     // the control socket's connect, writes and close
constexpr UINT UM_DATA_EVENT = 1028;     // FD_WRITE, FD_CONNECT of an FTP data socket
constexpr UINT UM_DATA_SEND = 1029;      // FD_WRITE of the upload data socket
constexpr UINT UM_TRANSFER_DONE = 1030;  // the end of a transfer step, its result in wParam
constexpr UINT UM_HOST_FOUND = 1031;     // the end of the host lookup
constexpr UINT UM_HAND_OVER = 1040;      // a later start has handed URLs over
constexpr UINT UM_RUN_ENDED = 1041;      // a run has ended: its summary is ready

// Timers of the main window. The end of a connected transfer stops those from 1 to 28 but the two
// schedule timers.
constexpr UINT TIMER_SCRIPT_TIMEOUT = 6;  // WAITSTRING of a login script
constexpr UINT TIMER_TIMED_WAIT = 18;     // the pause before each character a script sends
constexpr UINT TIMER_RECEIVE_LATER = 24;
constexpr UINT TIMER_SEND_LATER = 25;
constexpr UINT FIRST_TRANSFER_TIMER = 1;
constexpr UINT LAST_TRANSFER_TIMER = 28;
constexpr UINT TIMER_HAND_OVER_RETRY = 29;  // URLs handed over while the send list was in use

// Entries of the string table.
constexpr UINT IDS_HELP_CONTENTS = 50;
constexpr UINT IDS_EXIT = 52;
constexpr UINT IDS_RECEIVE = 59;
constexpr UINT IDS_RECEIVE_IN_SEND_MODE = 60;
constexpr UINT IDS_ABOUT = 68;
constexpr UINT IDS_SYSTEM_SIZE = 84;
constexpr UINT IDS_SYSTEM_MAXIMIZE = 85;
constexpr UINT IDS_SYSTEM_MINIMIZE = 86;
constexpr UINT IDS_SYSTEM_CLOSE = 87;
constexpr UINT IDS_SYSTEM_RESTORE = 88;
constexpr UINT IDS_SYSTEM_TASKLIST = 89;
constexpr UINT IDS_SYSTEM_MOVE = 90;
