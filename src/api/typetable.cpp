// The one type table of the control factory: every element type name and its class.
#include "api/controlfactory.h"
#include "controls/checkbox.h"
#include "controls/container.h"
#include "controls/image.h"
#include "controls/label.h"
#include "controls/lineedit.h"
#include "controls/menubar.h"
#include "controls/pushbutton.h"
#include "controls/slider.h"
#include "controls/switch.h"
#include "views/combobox.h"
#include "views/list.h"
#include "views/tableview.h"
#include "views/tabwidget.h"
#include "views/listview.h"
#include "views/scrollview.h"
#include "views/treeview.h"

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
    registerControlType("qtmenubar", &createControlOf<MrvQMenuBar>);
    registerControlType("menubar", &createControlOf<MrvQMenuBar>);
    registerControlType("qtprogressbar", &createControlOf<MrvQProgressBar>);
    registerControlType("progressbar", &createControlOf<MrvQProgressBar>);
    registerControlType("qtslider", &createControlOf<MrvQSlider>);
    registerControlType("slider", &createControlOf<MrvQSlider>);
    // Registered, though the page builder reads "qtscrollbar" elements as the scroll-bar
    // skins of their parent control instead of building them.
    registerControlType("qtscrollbar", &createControlOf<MrvQScrollBar>);
    registerControlType("qtdedit", &createControlOf<MrvQLineEdit>);
    registerControlType("dedit", &createControlOf<MrvQLineEdit>);
    registerControlType("qttext", &createControlOf<MrvQTextEdit>);
    registerControlType("qtspinbox", &createControlOf<MrvQSpinBox>);
    registerControlType("spinbox", &createControlOf<MrvQSpinBox>);
    registerControlType("dnumedit", &createControlOf<MrvQSpinBox>);
    registerControlType("qtlcdnumber", &createControlOf<MrvQLCDNumber>);
    registerControlType("qtswitch", &createControlOf<MrvQSwitch>);
    registerControlType("switch", &createControlOf<MrvQSwitch>);
    registerControlType("qttree", &createControlOf<MrvQTreeView>);
    registerControlType("tree", &createControlOf<MrvQTreeView>);
    registerControlType("qtscrollview", &createControlOf<MrvQScrollView>);
    registerControlType("scrollview", &createControlOf<MrvQScrollView>);
    registerControlType("qtlistview", &createControlOf<MrvQListView>);
    registerControlType("listview", &createControlOf<MrvQListView>);
    registerControlType("templateList", &createControlOf<MrvQListView>);
    registerControlType("qtlist", &createControlOf<MrvQList>);
    registerControlType("list", &createControlOf<MrvQList>);
    registerControlType("qtdatagrid", &createControlOf<MrvQTableView>);
    registerControlType("datagrid", &createControlOf<MrvQTableView>);
    registerControlType("qtcombobox", &createControlOf<MrvQComboBox>);
    registerControlType("combobox", &createControlOf<MrvQComboBox>);
    registerControlType("qttab", &createControlOf<MrvQTabWidget>);
    registerControlType("tab", &createControlOf<MrvQTabWidget>);
}

} // namespace MrvQtLib
