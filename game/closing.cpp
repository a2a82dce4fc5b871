// Closing the window: leaving a running match is a lost match; the records are
// saved whatever the phase.
#include "form1.h"

namespace venmora {

void Form1::Form_Unload(std::int16_t& /*Cancel*/) {
    if (phase != 4 && phase != 5 && phase != 0 && phase != 14 && phase != 15)
        host_.messageBox("試合放棄は負けだよ");

    // Read again: a tick while the notice was open may have ended the match,
    // which then counted and saved itself. A round already past 20 but not yet
    // ended (phase 3 or 13) still counts as lost: the game has always done so.
    if (phase >= 1 && phase <= 3) {
        recordloss(1);
    } else if (phase >= 6 && phase <= 13) {
        recordloss(2);
    }
    hozon();
}

}  // namespace venmora
