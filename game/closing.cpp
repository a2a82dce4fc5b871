#include "form1.h"

namespace venmora {

void Form1::Form_Unload(std::int16_t&) {}

}  // namespace venmora
