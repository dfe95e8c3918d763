// The one type table of the control factory: every element type name and its class.
#include "api/controlfactory.h"
#include "controls/checkbox.h"
#include "controls/container.h"
#include "controls/image.h"
#include "controls/label.h"
#include "controls/pushbutton.h"

namespace MrvQtLib {

void registerBuiltinTypes()
{
    // Each control family adds its names here, e.g.
    //   registerControlType("qtbutton", &createControlOf<MrvQPushButton>);
    registerControlType("qtbutton", &createControlOf<MrvQPushButton>);
    registerControlType("button", &createControlOf<MrvQPushButton>);
    registerControlType("qtcontainer", &createControlOf<MrvQContainer>);
    registerControlType("container", &createControlOf<MrvQContainer>);
    registerControlType("qtpicture", &createControlOf<MrvQImage>);
    registerControlType("picture", &createControlOf<MrvQImage>);
    registerControlType("image", &createControlOf<MrvQImage>);
    registerControlType("canvas", &createControlOf<MrvQCanvas>);
    registerControlType("qtlabel", &createControlOf<MrvQLabel>);
    registerControlType("label", &createControlOf<MrvQLabel>);
    registerControlType("qtlabelex", &createControlOf<MrvQLabelEx>);
    registerControlType("qtcheckbox", &createControlOf<MrvQCheckBox>);
    registerControlType("checkbox", &createControlOf<MrvQCheckBox>);
    registerControlType("qtradiobox", &createControlOf<MrvQRadioButton>);
    registerControlType("radio", &createControlOf<MrvQRadioButton>);
    registerControlType("radiobox", &createControlOf<MrvQRadioButton>);
    registerControlType("qtgroupbox", &createControlOf<MrvQGroupBox>);
    registerControlType("groupbox", &createControlOf<MrvQGroupBox>);
    registerControlType("qtsplitter", &createControlOf<MrvQSplitter>);
    registerControlType("splitter", &createControlOf<MrvQSplitter>);
}

} // namespace MrvQtLib
