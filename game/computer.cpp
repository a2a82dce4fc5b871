// The computer's thinking, over Form1's own fields.
#include "form1.h"
#include "strategy.h"

namespace venmora {

namespace {

strategy::TwoHands twoHandsOf(const Form1& f) {
    return {f.youhand1, f.youhand2, f.cphand1, f.cphand2, {f.youscore, f.cpscore}};
}

}  // namespace

void Form1::cpsikou() { strategy::chooseHand({youscore, cpscore}, host_.random(), cphand1); }

void Form1::cpsikousan() {
    strategy::chooseWithdrawal(strategy::withdrawalTable(), twoHandsOf(*this), host_.random(), cpkeep);
}

// Offered beside cpsikousan; nothing in play calls it.
void Form1::cpsikouni() {
    strategy::chooseWithdrawal(strategy::alternativeWithdrawalTable(), twoHandsOf(*this), host_.random(), cpkeep);
}

}  // namespace venmora
