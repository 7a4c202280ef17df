#pragma once
// A started PlayerWindow on a content copy, with a voice that records the order of its calls, and
// helpers that put rows of the region table on pages the demo content leaves empty.

#include "player_test_support.h"

#include "common/database.h"
#include "common/region_table.h"
#include "platform/fakes/call_log.h"
#include "platform/fakes/message_box_fake.h"
#include "platform/fakes/screen_fake.h"
#include "platform/fakes/speech_fake.h"
#include "platform/form.h"
#include "platform/qt_text.h"
#include "player/app.h"
#include "player/player_globals.h"
#include "player/regions/page_regions.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace zorvel::testing {

// Pages without rows in the demo content.
constexpr int kRegionTestPage = 98;
constexpr int kEmptyTestPage = 96;

// A fake voice that also keeps one log of stops and speaks, in call order, and writes them to a shared
// CallLog when it is given one ("speech stop", "speak Apple"; texts as their bytes).
class OrderedFakeVoice : public FakeSpeechVoice {
  public:
    explicit OrderedFakeVoice(CallLog* shared = nullptr) : m_shared(shared) {}
    bool speak(std::string_view text) override {
        m_calls.push_back("speak:" + std::string(text));
        if (m_shared) m_shared->add("speak " + std::string(text));
        return FakeSpeechVoice::speak(text);
    }
    bool stop() override {
        m_calls.push_back("stop");
        if (m_shared) m_shared->add("speech stop");
        return FakeSpeechVoice::stop();
    }
    std::vector<std::string> m_calls;

  private:
    CallLog* m_shared = nullptr;
};

// One row of 点读_听英点英_表; strings are UTF-8 (converted to GBK), null pointers are NULL.
struct RegionInsert {
    long long id = 0; // 0: numbered by the database
    int page = kRegionTestPage;
    const char* english = "";
    const char* chinese = "";
    int x1 = 0;
    int y1 = 0;
    double x2 = 0;
    double y2 = 0;
    const char* startTime = nullptr;
    const char* endTime = nullptr;
    bool withUnit = true;
};

// Writes one row of the region table.
inline void insertRegionRow(Connection& connection, const RegionInsert& r) {
    SqlParams params;
    auto text = [&](const char* utf8) {
        if (utf8)
            params.emplace_back(utf8ToGbk(utf8));
        else
            params.emplace_back(std::monostate{});
    };
    if (r.id)
        params.emplace_back(r.id);
    else
        params.emplace_back(std::monostate{});
    if (r.withUnit)
        params.emplace_back(1LL);
    else
        params.emplace_back(std::monostate{});
    params.emplace_back(static_cast<double>(r.page));
    text(r.english);
    text(r.chinese);
    params.emplace_back(static_cast<long long>(r.x1));
    params.emplace_back(static_cast<long long>(r.y1));
    params.emplace_back(r.x2);
    params.emplace_back(r.y2);
    text(r.startTime);
    text(r.endTime);
    namespace rt = region_table;
    const Text statement =
        utf8ToGbk(rt::insertStatement({rt::kId, rt::kUnit, rt::kPage, rt::kEnglish, rt::kChinese, rt::kX1,
                                       rt::kY1, rt::kX2, rt::kY2, rt::kStartTime, rt::kEndTime}));
    ASSERT_TRUE(connection.execute(statement, params));
}

class RegionWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        application();
        auto voice = std::make_unique<OrderedFakeVoice>();
        m_voice = voice.get();
        m_globals.devices.speechVoice = std::move(voice);
        m_window = makePlayerWindow(m_globals);
        onPlayerWindowCreated(*m_window);
        ASSERT_TRUE(m_window->databaseConnection().isOpen());
        for (int page : {kRegionTestPage, kEmptyTestPage})
            ASSERT_TRUE(m_window->databaseConnection().execute(
                regionTableText(region_table::kDeletePageStatement), {static_cast<long long>(page)}));
    }
    void TearDown() override { m_window.reset(); }

    void insertRegion(const RegionInsert& r) { insertRegionRow(m_window->databaseConnection(), r); }

    void showPage(int page) {
        m_globals.currentPage = page;
        loadPageRegions(*m_window);
    }

    // The copies of a template that live on the page picture now, and those of them that are shown.
    int liveCopies(const char* templateName) const { return copies(templateName, false); }
    int shownCopies(const char* templateName) const { return copies(templateName, true); }
    int copies(const char* templateName, bool shownOnly) const {
        const QString prefix = QString::fromUtf8(templateName) + QLatin1Char('#');
        int count = 0;
        for (const QObject* child : m_window->control(player_controls::图片框_底图)->children())
            if (child->objectName().startsWith(prefix) &&
                (!shownOnly || !static_cast<const QWidget*>(child)->isHidden()))
                ++count;
        return count;
    }

    TemporaryRunDirectory m_run;
    ScopedFakeMessages m_messages;
    ScopedFakeScreenSize m_screen{{1024, 768}};
    PlayerGlobals m_globals;
    OrderedFakeVoice* m_voice = nullptr;
    std::unique_ptr<PlayerWindow> m_window; // last: goes before the globals it uses
};

} // namespace zorvel::testing
