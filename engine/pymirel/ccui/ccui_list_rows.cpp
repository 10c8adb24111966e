// The list views' rows: items and their snapshots, the item-selection listener beside the scroll
// view's, the virtual list's window, and the step list's pointer and snapping; the circular list
// has its factories only. Item indexes cross as the scripts' size type.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/circle_list_view.h"
#include "engine/mirel2d/mirel/ui/list_view.h"
#include "engine/mirel2d/mirel/ui/step_list_view.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/ccui/ccui_scroll_callbacks.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::ui::CircleListView;
using mirel2d::ui::ListView;
using mirel2d::ui::StepListView;
using mirel2d::ui::Widget;

// Cuts the size to the 32 bits in which the scripts receive it.
uint32_t ListViewMemory(ListView& list) { return static_cast<uint32_t>(list.GetMemSize()); }

// A copy: the script's list stays as it is while the items change.
mirel2d::Vector<Widget*> Items(ListView& list) { return list.getItems(); }

// The scripts' index arrives as a long and the list takes 32 bits. No range is tested here: -1
// reaches getItem as -1, and what it means is up to the list.
Widget* ItemAt(ListView& list, long index) { return list.getItem(static_cast<int32_t>(index)); }
void RemoveItem(ListView& list, long index) { list.removeItem(static_cast<int32_t>(index)); }
void InsertDefaultItem(ListView& list, long index) { list.insertDefaultItem(static_cast<int32_t>(index)); }
// Keeps the engine's argument order, the item first and then its index, and narrows only the
// index.
void InsertCustomItem(ListView& list, Widget* item, long index) {
    list.insertCustomItem(item, static_cast<int32_t>(index));
}
// Takes a StepListView, not a ListView, so the call is looked up in the step list's own class. The
// ListView wrapper above would look it up in the base class.
void InsertRealItem(StepListView& list, Widget* item, long index) {
    list.insertCustomItem(item, static_cast<int32_t>(index));
}

// Picks the overload that takes a list view callback; the cast is needed because addEventListener
// has more than one form.
constexpr auto kListListener =
    static_cast<void (ListView::*)(const ListView::ccListViewCallback&)>(&ListView::addEventListener);
// Picks the addChild that takes a z order and a name, so a step list's script call needs all three
// arguments.
constexpr auto kNamedChild =
    static_cast<void (StepListView::*)(mirel2d::Node*, int32_t, const std::string&)>(&StepListView::addChild);

// Unlike the layout table's macro of the same name, this one takes no default values. It is
// undefined after its table because the wrapper names it builds are fixed to ListView.
#define L(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_ListView_" #NAME, FN>, false, kDeclared < DECL> }
// Expands to two rows, create and createInstance, with a comma between them and none at the end,
// so it can stand as an element of a table; the table writes the comma after it.
#define FACTORIES(T)                                                                                              \
    Row{"create", &pymirel_method<"pymirel_mirel2d_ui_" #T "_create_static", &T::create>, true,                   \
        kDeclared<"static " #T "* create();">},                                                                   \
        Row {                                                                                                     \
        "createInstance", &pymirel_method<"pymirel_mirel2d_ui_" #T "_createInstance_static", &T::createInstance>, \
            true, kDeclared<"static Ref* createInstance();">                                                      \
    }

// The item listener has a script name of its own, addEventListenerListView, so it cannot hide a
// listener inherited from ScrollView under another name. getItems is declared as returning a
// reference but is bound to Items, so a script that changes the returned list does not change the
// view.
const Row kListViewRows[] = {
    Row{"addEventListenerListView", &pymirel_method<"pymirel_mirel2d_ui_ListView_addEventListener", kListListener>,
        false, kDeclared<"void addEventListener(const ccListViewCallback& callback);">},
    FACTORIES(ListView),
    L(getCurIdx, &ListView::getCurIdx, "int getCurIdx() const;"),
    L(getCurSelectedIndex, &ListView::getCurSelectedIndex, "ssize_t getCurSelectedIndex() const;"),
    L(getIndex, &ListView::getIndex, "ssize_t getIndex(Widget* item) const;"),
    L(getItem, &ItemAt, "Widget* getItem(ssize_t index) const;"),
    L(getItems, &Items, "Vector<Widget*>& getItems();"),
    L(getItemsMargin, &ListView::getItemsMargin, "float getItemsMargin() const;"),
    L(GetMemSize, &ListViewMemory, "virtual size_t GetMemSize() const;"),
    L(insertCustomItem, &InsertCustomItem, "void insertCustomItem(Widget* item, ssize_t index);"),
    L(insertDefaultItem, &InsertDefaultItem, "void insertDefaultItem(ssize_t index);"),
    L(pushBackCustomItem, &ListView::pushBackCustomItem, "void pushBackCustomItem(Widget* item);"),
    L(pushBackDefaultItem, &ListView::pushBackDefaultItem, "void pushBackDefaultItem();"),
    L(refreshView, &ListView::refreshView, "void refreshView();"),
    L(removeAllItems, &ListView::removeAllItems, "void removeAllItems();"),
    L(removeItem, &RemoveItem, "void removeItem(ssize_t index);"),
    L(removeLastItem, &ListView::removeLastItem, "void removeLastItem();"),
    L(requestRefreshView, &ListView::requestRefreshView, "void requestRefreshView();"),
    L(setCurIdx, &ListView::setCurIdx, "void setCurIdx(int idx);"),
    L(setGravity, &ListView::setGravity, "void setGravity(Gravity gravity);"),
    L(setItemModel, &ListView::setItemModel, "void setItemModel(Widget* model);"),
    L(setItemsMargin, &ListView::setItemsMargin, "void setItemsMargin(float margin);"),
    L(setTotalItemNum, &ListView::setTotalItemNum, "void setTotalItemNum(int num);"),
};

#undef L
// The same shape as the list view's macro, with the step list's name in the wrapper.
#define S(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_StepListView_" #NAME, FN>, false, kDeclared < DECL> }

// StepListView has ListView as its base, so names repeated here, such as insertCustomItem and
// pushBackCustomItem, are found first and run the step list's versions. Names left out, such as
// getItem and removeItem, still come from the ListView table.
const Row kStepListViewRows[] = {
    S(addChild, kNamedChild, "virtual void addChild(Node* child, int zOrder, const std::string& name);"),
    FACTORIES(StepListView),
    S(endRecordSlidAction, &StepListView::endRecordSlidAction, "virtual void endRecordSlidAction();"),
    S(InitialForStep, &StepListView::InitialForStep, "void InitialForStep(int firstPointedItemIdx);"),
    S(insertCustomItem, &InsertRealItem, "void insertCustomItem(Widget* item, ssize_t index);"),
    S(pushBackCustomItem, &StepListView::pushBackCustomItem, "void pushBackCustomItem(Widget* item);"),
    S(SetAttenuated, &StepListView::SetAttenuated, "void SetAttenuated(bool isAttenuated);"),
    S(SetAutoScrollTime, &StepListView::SetAutoScrollTime, "void SetAutoScrollTime(float time);"),
    S(SetPointer, &StepListView::SetPointer, "void SetPointer(const Vec2& pointerPosToStepList);"),
};

#undef S

// Two rows from one macro use; the rest of the circular list's methods come from its base,
// ListView.
const Row kCircleListViewRows[] = {FACTORIES(CircleListView)};

#undef FACTORIES

// Each name must match its entry in kCcuiTypes, or the type would be made without these rows.
const CcTypeMethods kListViews[] = {
    {"ListView", kListViewRows, nullptr},
    {"StepListView", kStepListViewRows, nullptr},
    {"CircleListView", kCircleListViewRows, nullptr},
};

}  // namespace

std::span<const CcTypeMethods> ListViewMethods() { return kListViews; }

}  // namespace zubo::pymirel
