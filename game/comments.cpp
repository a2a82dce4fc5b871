#include "form1.h"

namespace venmora {

void Form1::serihu() {}

}  // namespace venmora
