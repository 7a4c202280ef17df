// Checked control lookups and the per-control event helper.

#include "test_gui_support.h"

#include "platform/control_events.h"
#include "platform/form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace zorvel;

namespace {

// Three names are in kTable; 按钮_不在表里 is declared but left out of it, so lookups by it fail.
ZORVEL_CONTROL(图片框_页);
ZORVEL_CONTROL(按钮_确定);
ZORVEL_CONTROL(编辑框_页数);
ZORVEL_CONTROL(按钮_不在表里);

// The picture box has a border, which the mouse test relies on to shift widget pixels by one.
const ControlSpec kTable[] = {
    {ControlKind::PictureBox, 图片框_页, kClientArea, 10, 10, 200, 100, "", true, {.border = true}},
    {ControlKind::Button, 按钮_确定, kClientArea, 10, 120, 80, 30, "确定", true, {}},
    {ControlKind::EditBox, 编辑框_页数, kClientArea, 100, 120, 40, 24, "", true, {}},
};

class ControlLookup : public ::testing::Test {
  protected:
    void SetUp() override {
        m_window.setObjectName(QStringLiteral("测试窗口"));
        m_window.resize(300, 200);
        m_form = buildForm(&m_window, kTable);
    }
    // Puts the abort policy back, so that LogOnce set by one test does not reach the next.
    void TearDown() override { setLookupFailurePolicy(LookupFailurePolicy::Abort); }

    // Declared before m_window, so the application exists before the widget is built.
    QApplication& m_app = zorvel::testing::guiApplication();
    QWidget m_window;
    Form m_form;
};

TEST_F(ControlLookup, knownNameOfTheRightKind_isFound) {
    EXPECT_NE(m_form.get<QPushButton>(按钮_确定), nullptr);
    EXPECT_EQ(m_form.control(编辑框_页数)->objectName(), QString::fromUtf8("编辑框_页数"));
}

using ControlLookupDeathTest = ControlLookup;

TEST_F(ControlLookupDeathTest, unknownNameOrWrongKind_stopsATestBuildWithTheName) {
    // The threadsafe style runs the death test in a freshly started copy of the test program
    // instead of a plain fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(m_form.control(按钮_不在表里), "按钮_不在表里: no such control");
    EXPECT_DEATH(m_form.get<QLineEdit>(按钮_确定), "按钮_确定: not of the kind");
}

TEST_F(ControlLookup, releasePolicy_givesNullAndConnectsNothing) {
    setLookupFailurePolicy(LookupFailurePolicy::LogOnce);
    EXPECT_EQ(m_form.control(按钮_不在表里), nullptr);
    EXPECT_EQ(m_form.get<QLineEdit>(按钮_确定), nullptr);
    int clicks = 0;
    // A missing control connects nothing, so only the second connection counts and one click gives
    // exactly one.
    connectControl<QPushButton>(m_form, 按钮_不在表里, &QPushButton::clicked, &m_window, [&] { ++clicks; });
    connectControl<QPushButton>(m_form, 按钮_确定, &QPushButton::clicked, &m_window, [&] { ++clicks; });
    m_form.get<QPushButton>(按钮_确定)->click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlLookup, mouseEvents_arriveInClientPixelsAndAreTakenOnlyWhenTheHandlerSaysSo) {
    QWidget* page = m_form.control(图片框_页);
    std::vector<std::string> seen;
    onMousePressed(page, [&](const ControlMouseEvent& e) {
        seen.push_back("press " + std::to_string(e.x) + "," + std::to_string(e.y) +
                       (e.doubleClick ? " double" : ""));
        return true;
    });
    onMouseReleased(page, [&](const ControlMouseEvent& e) {
        seen.push_back("release " + std::to_string(e.x) + "," + std::to_string(e.y));
        // Taken only for the left button; other buttons pass on to the control.
        return e.button == Qt::LeftButton;
    });
    // The box has a one-pixel border: widget pixel (11, 21) is client pixel (10, 20).
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(11, 21));
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(11, 21));
    // Widget pixel (1, 1) is client pixel (0, 0) inside the one-pixel border.
    QTest::mouseDClick(page, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(seen, (std::vector<std::string>{"press 10,20", "release 10,20", "press 0,0 double"}));
}

TEST_F(ControlLookup, keyHandler_seesEveryKeyAndAPassedKeyStillReachesTheBox) {
    auto* box = m_form.get<QLineEdit>(编辑框_页数);
    std::vector<int> keys;
    onKeyPressed(box, [&](int key, Qt::KeyboardModifiers) {
        keys.push_back(key);
        return key == Qt::Key_X; // X is taken, everything else passes on
    });
    m_window.show();
    box->setFocus();
    QTest::keyClicks(box, "7x8");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_7, Qt::Key_X, Qt::Key_8, Qt::Key_Return}));
    // The handler saw X but took it, so only 7 and 8 reach the box.
    EXPECT_EQ(box->text(), QStringLiteral("78"));
}

} // namespace
