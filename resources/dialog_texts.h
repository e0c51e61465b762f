/* Texts of the import dialog's controls, as the dialog template holds them
   (an "&" marks the keyboard mnemonic). Plain macros: the resource compiler
   reads this file too; the terminal front end shows the same texts. */
#pragma once

#define TEXT_IMPORT_FILE_LABEL "&Import File(*.swf):"
#define TEXT_BROWSE_BUTTON "&Browser"
#define TEXT_OUTPUT_FOLDER_LABEL "&Output Folder:"
#define TEXT_SELECT_BUTTON "&Select"
#define TEXT_IMPORT_BUTTON "Import"
#define TEXT_ABOUT_LINK "About"
#define TEXT_CHECK_UPDATES_LINK "Check Updates"
#define TEXT_STATUS "Parsing SWF File..."
/* One literal: the resource compiler joins no adjacent strings. */
#define TEXT_GUIDE "Please select the SWF file to be imported and the output folder, then click the [Import] button, Flash source files will be saved to the output folder after importing."
#define TEXT_OK_BUTTON "OK"
