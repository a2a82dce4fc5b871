#include "form1.h"

namespace venmora {

void Form1::Picture1_Click() {}
void Form1::openingTick() {}
void Form1::kaisi() {}
void Form1::printRecordLines(std::int16_t) {}

}  // namespace venmora
