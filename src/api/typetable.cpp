// The one type table of the control factory: every element type name and its class.
#include "api/controlfactory.h"
#include "controls/pushbutton.h"

namespace MrvQtLib {

void registerBuiltinTypes()
{
    // Each control family adds its names here, e.g.
    //   registerControlType("qtbutton", &createControlOf<MrvQPushButton>);
    registerControlType("qtbutton", &createControlOf<MrvQPushButton>);
    registerControlType("button", &createControlOf<MrvQPushButton>);
}

} // namespace MrvQtLib
