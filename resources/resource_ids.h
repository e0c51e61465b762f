/* Numbers of the dialogs and controls in tessaport.rc. Plain macros: the
   resource compiler reads this file too. */
#pragma once

#define IDD_IMPORT 101
#define IDD_ABOUT 102

/* Import dialog */
#define IDC_SWF_PATH 1001
#define IDC_BROWSE 1002
#define IDC_OUTPUT_FOLDER 1003
#define IDC_IMPORT 1005
#define IDC_SELECT_FOLDER 1006
#define IDC_PROGRESS 1007
#define IDC_ABOUT 1008
#define IDC_CHECK_UPDATES 1010
#define IDC_STATUS 1012
#define IDC_BAND_TITLE 1013
#define IDC_BAND_ENTRIES 1014
#define IDC_BAND_PROGRESS 1015

/* About box */
#define IDC_ABOUT_NAME 2001
#define IDC_ABOUT_VERSION 2002
#define IDC_ABOUT_LEGAL 2003
#define IDC_ABOUT_HOME_PAGE 2004
#define IDC_ABOUT_SUPPORT 2005
