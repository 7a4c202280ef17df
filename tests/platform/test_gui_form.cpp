// The form builder, control places in client coordinates, captions, tags, pictures and run-time copies.

#include "test_gui_support.h"

#include "platform/form.h"
#include "platform/picture_box.h"
#include "platform/qt_text.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace zorvel;

namespace {

// The names declared here are the keys of kTable and of the form's lookups; 不存在的父 has no row of
// its own, so it names a parent that is never built.
ZORVEL_CONTROL(图片框_底图);
ZORVEL_CONTROL(图片框_原始);
ZORVEL_CONTROL(标签_原始);
ZORVEL_CONTROL(按钮_判断);
ZORVEL_CONTROL(编辑框1);
ZORVEL_CONTROL(滑块条EX_语速);
ZORVEL_CONTROL(组合框_列表);
ZORVEL_CONTROL(选择夹_测试);
ZORVEL_CONTROL(标签_甲);
ZORVEL_CONTROL(标签_乙);
ZORVEL_CONTROL(选择框_孤儿);
ZORVEL_CONTROL(不存在的父);
ZORVEL_CONTROL(超级链接框_店);

// Each row gives the kind, the name, the parent (kClientArea or an earlier row's name), left, top,
// width and height in the parent's client coordinates, the caption, whether the control shows, and
// options for its kind; rows with false are checked below to be hidden.
const ControlSpec kTable[] = {
    {ControlKind::PictureBox, 图片框_底图, kClientArea, 16, 15, 200, 100, "", true, {.border = true}},
    {ControlKind::PictureBox, 图片框_原始, 图片框_底图, 8, 8, 9, 9, "", false, {}},
    {ControlKind::Label, 标签_原始, 图片框_底图, 20, 16, 62, 15, "", false, {}},
    {ControlKind::Button, 按钮_判断, kClientArea, 5, 300, 80, 40, "确定\r\n(试试回车键)", true, {}},
    {ControlKind::EditBox, 编辑框1, kClientArea, 5, 350, 80, 20, "teachers' office", true, {}},
    {ControlKind::FlatSlider,
     滑块条EX_语速,
     kClientArea,
     5,
     380,
     70,
     24,
     "",
     true,
     {.minimum = 0, .maximum = 20, .value = 10}},
    {ControlKind::DropDownList, 组合框_列表, kClientArea, 100, 380, 100, 20, "", true, {}},
    {ControlKind::TabControl, 选择夹_测试, kClientArea, 300, 10, 300, 200, "单词|选择", false, {}},
    {ControlKind::Label, 标签_甲, 选择夹_测试, 10, 10, 50, 20, "甲", true, {.tab = 0}},
    {ControlKind::Label, 标签_乙, 选择夹_测试, 10, 10, 50, 20, "乙", true, {.tab = 1, .handCursor = true}},
    {ControlKind::CheckBox, 选择框_孤儿, 不存在的父, 1, 1, 10, 10, "", true, {}},
};

// Encodes a solid green picture as PNG in memory, so the bytes decode to exactly width by height,
// for example the 30 by 20 size checked in the picture-bytes test.
QByteArray pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// The span points into the array's own storage, so it is valid only while the array lives; passing
// asBytes(pngBytes(...)) inside a call is fine, because the temporary lives until the whole
// expression ends.
std::span<const unsigned char> asBytes(const QByteArray& data) {
    return {reinterpret_cast<const unsigned char*>(data.constData()), static_cast<std::size_t>(data.size())};
}

class FormBuilder : public ::testing::Test {
  protected:
    // A fresh form is built for each test, so captions, places and copies changed in one test do
    // not reach the next.
    void SetUp() override { m_form = buildForm(&m_window, kTable); }
    // Declared before m_window, so the application exists before any widget is made, since members
    // are built in declaration order.
    QApplication& m_app = zorvel::testing::guiApplication();
    QWidget m_window;
    Form m_form;
};

TEST_F(FormBuilder, build_makesEachKindAtItsClientPlace) {
    EXPECT_NE(m_form.get<PictureBox>(图片框_底图), nullptr);
    EXPECT_NE(m_form.get<QPushButton>(按钮_判断), nullptr);
    EXPECT_NE(m_form.get<QLineEdit>(编辑框1), nullptr);
    EXPECT_NE(m_form.get<QComboBox>(组合框_列表), nullptr);
    // The slider's value 10 and maximum 20 come from the options in its table row.
    auto* slider = m_form.get<QSlider>(滑块条EX_语速);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(slider->maximum(), 20);
    // A child of a bordered box is placed inside the border: client (8, 8) is widget (9, 9).
    QWidget* marker = m_form.control(图片框_原始);
    EXPECT_EQ(marker->geometry().topLeft(), QPoint(9, 9));
    // controlRect gives back the table's rectangle, undoing the border offset that geometry()
    // shows.
    EXPECT_EQ(controlRect(marker), QRect(8, 8, 9, 9));
    EXPECT_TRUE(marker->isHidden());
    // Tab children lie on their page.
    auto* tabs = m_form.get<QTabWidget>(选择夹_测试);
    // The label's parent is the page widget at index 1, chosen by its .tab = 1 option, not the tab
    // widget itself.
    EXPECT_EQ(m_form.control(标签_乙)->parentWidget(), tabs->widget(1));
    EXPECT_EQ(m_form.control(标签_乙)->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(tabs->isHidden());
    // A control whose parent does not exist is not built.
    EXPECT_EQ(m_form.find(选择框_孤儿.view()), nullptr);
    EXPECT_EQ(m_form.find("没有这个"), nullptr);
}

TEST_F(FormBuilder, captions_keepTheirGbkBytesAndShowLineBreaks) {
    QWidget* button = m_form.control(按钮_判断);
    // caption keeps the stored GBK bytes with their CRLF, while the button shows a bare LF.
    EXPECT_EQ(caption(button), gbk("确定\r\n(试试回车键)"));
    EXPECT_EQ(static_cast<QPushButton*>(button)->text(), qtUtf8("确定\n(试试回车键)"));
    // Two spaces survive the round trip unchanged.
    setCaption(button, gbk("退  出"));
    EXPECT_EQ(caption(button), gbk("退  出"));
    // An edit box's caption is what it holds now.
    m_form.get<QLineEdit>(编辑框1)->setText(qtUtf8("门"));
    EXPECT_EQ(caption(m_form.control(编辑框1)), gbk("门"));
}

TEST_F(FormBuilder, labelCaption_isShownAsTyped_onlyHyperlinksShowALink) {
    // Captions come from the content (translations, questions): a "<b>" in one is text, not formatting,
    // and a label is no link. A label lays out rich text in a text document of its own; plain text needs
    // none.
    const Text typed = gbk("<b>粗</b> <img src=\"x.png\">\r\n第二行");
    QWidget* table = m_form.control(标签_原始);
    QWidget* copy = m_form.copyControl(标签_原始, "标签_原始_2");
    ASSERT_NE(copy, nullptr);
    // The same rule is checked for a label from the table, a run-time copy of it and a label on a
    // tab page.
    for (QWidget* control : {table, copy, m_form.control(标签_甲)}) {
        setCaption(control, typed);
        auto* label = static_cast<QLabel*>(control);
        EXPECT_EQ(label->text(), qtUtf8("<b>粗</b> <img src=\"x.png\">\n第二行"));
        EXPECT_TRUE(label->findChildren<QTextDocument*>().isEmpty()) << "laid out as HTML";
        EXPECT_EQ(caption(control), typed);
    }

    // A separate one-row table and window keep the hyperlink out of the fixture's form.
    const ControlSpec link[] = {
        {ControlKind::Hyperlink, 超级链接框_店, kClientArea, 0, 0, 120, 20, "小店", true, {}}};
    QWidget window;
    const Form form = buildForm(&window, link);
    QWidget* shop = form.control(超级链接框_店);
    setCaption(shop, gbk("a<b"));
    // The caption is escaped, with '<' becoming &lt;, and wrapped in an anchor whose target is
    // "#", while caption still gives the bytes as set.
    EXPECT_EQ(static_cast<QLabel*>(shop)->text(), QStringLiteral("<a href=\"#\">a&lt;b</a>"));
    EXPECT_EQ(caption(shop), gbk("a<b"));
}

TEST_F(FormBuilder, tag_isEmptyUntilSetAndKeepsBytes) {
    QWidget* button = m_form.control(按钮_判断);
    EXPECT_EQ(tag(button), Text());
    setTag(button, gbk("1024*768全屏显示"));
    EXPECT_EQ(tag(button), gbk("1024*768全屏显示"));
}

TEST_F(FormBuilder, moveControl_keepsValuesNotGivenAndWorksInClientCoordinates) {
    QWidget* label = m_form.control(标签_原始);
    // Only left and top are given, so width 62 and height 15 stay as in the table row.
    moveControl(label, 30, 40);
    EXPECT_EQ(controlRect(label), QRect(30, 40, 62, 15));
    // A third argument changes only the width; the height stays 15.
    moveControl(label, 30, 40, 10);
    EXPECT_EQ(controlRect(label), QRect(30, 40, 10, 15));
    // 2000 is kept as given, though the parent box is only 200 wide.
    setControlLeft(label, 2000);
    EXPECT_EQ(controlRect(label), QRect(2000, 40, 10, 15));
    moveControl(nullptr, 1, 1); // nothing to move: no crash
}

TEST_F(FormBuilder, pictureBytes_setDecodableAndRemoveOnEmptyOrGarbage) {
    QWidget* box = m_form.control(图片框_底图);
    EXPECT_TRUE(setPictureBytes(box, asBytes(pngBytes(30, 20))));
    EXPECT_TRUE(hasPicture(box));
    EXPECT_EQ(static_cast<PictureBox*>(box)->picture().size(), QSize(30, 20));
    const char garbageBytes[] = "\xff\xd8\xff\xe0 not really a jpeg";
    // Subtracting 1 drops the literal's terminating NUL, so the array holds just the bytes
    // written.
    const QByteArray garbage(garbageBytes, sizeof garbageBytes - 1);
    EXPECT_FALSE(setPictureBytes(box, asBytes(garbage)));
    // A failed decode does not keep the earlier picture: the box is left with none.
    EXPECT_FALSE(hasPicture(box));
    EXPECT_TRUE(setPictureBytes(box, asBytes(pngBytes(3, 2))));
    // An empty span also removes the picture and reports false.
    EXPECT_FALSE(setPictureBytes(box, {}));
    EXPECT_FALSE(hasPicture(box));
    // An edit box is not a picture box, so no picture is set and false comes back.
    EXPECT_FALSE(setPictureBytes(m_form.control(编辑框1), asBytes(pngBytes(3, 2))));
}

TEST_F(FormBuilder, copyControl_makesASiblingLikeTheTemplate_andDeleteRemovesOnlyCopies) {
    QWidget* original = m_form.control(标签_原始);
    moveControl(original, 50, 60);
    setCaption(original, gbk("模板"));
    QWidget* copy = m_form.copyControl(标签_原始, "标签_原始_1");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_NE(qobject_cast<QLabel*>(copy), nullptr);
    EXPECT_EQ(copy->parentWidget(), original->parentWidget());
    // The copy takes the template's place as it is now, (50, 60), not its table row, and keeps the
    // row's size 62 by 15.
    EXPECT_EQ(controlRect(copy), QRect(50, 60, 62, 15));
    // Hidden like its template, whose row shows false.
    EXPECT_TRUE(copy->isHidden());
    EXPECT_EQ(caption(copy), gbk("模板"));
    EXPECT_EQ(copy->objectName(), qtUtf8("标签_原始_1"));
    EXPECT_EQ(m_form.find("标签_原始_1"), copy);
    // Names are unique.
    EXPECT_EQ(m_form.copyControl(标签_原始, "标签_原始_1"), nullptr);
    // An existing name or an empty one gives null and makes nothing.
    EXPECT_EQ(m_form.copyControl(标签_原始, ""), nullptr);

    m_form.deleteCopy("标签_原始_1");
    EXPECT_EQ(m_form.find("标签_原始_1"), nullptr);
    m_form.deleteCopy("标签_原始"); // a control of the table stays
    EXPECT_EQ(m_form.control(标签_原始), original);

    // By the pointer kept at the copy: only copies of this form go.
    const QPointer<QWidget> second = m_form.copyControl(标签_原始, "标签_原始_3");
    ASSERT_FALSE(second.isNull());
    QWidget stranger;
    stranger.setObjectName(QStringLiteral("标签_原始_3"));
    // This widget has the copy's name but is not a copy made by this form, so it stays; so do the
    // table's control and null.
    m_form.deleteCopy(&stranger);
    m_form.deleteCopy(original);
    m_form.deleteCopy(nullptr);
    EXPECT_FALSE(second.isNull());
    EXPECT_EQ(m_form.control(标签_原始), original);
    m_form.deleteCopy(second.data());
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(m_form.find("标签_原始_3"), nullptr);
}

} // namespace
