// "結束": the offer to save every report before the program ends.
#pragma once

namespace pitch {

class Forms;

// Asks "未存檔！是否存檔？"; on OK runs every report's display and save handlers in a fixed order on the
// hidden windows (each save asks for its own file name); then closes the main window. An error in a
// step propagates: the later steps are skipped and the main window stays open, so no game is lost to a
// folder that cannot be written.
void exit_with_batch_save(Forms& forms);

// The batch alone: the display and save handlers of every report, in order.
void batch_save(Forms& forms);

} // namespace pitch
