#include "form1.h"

namespace venmora {

void Form1::readrecords() {}
void Form1::hozon() {}
void Form1::recordwin(std::int16_t) {}
void Form1::recordloss(std::int16_t) {}
void Form1::recorddraw(std::int16_t) {}

}  // namespace venmora
