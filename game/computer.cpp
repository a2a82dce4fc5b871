#include "form1.h"

namespace venmora {

void Form1::cpsikou() {}
void Form1::cpsikousan() {}
void Form1::cpsikouni() {}

}  // namespace venmora
