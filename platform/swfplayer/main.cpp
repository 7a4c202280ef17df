// dlls/swfplayer: our standalone SWF player, the outside Flash player that dlls/playswf.so starts when no
// other is named. It shows the one movie it is given, looping, at the movie's own size, in a window
// titled "Adobe Flash Player 11 - " + the file name, with Ruffle (the web build beside the program, in
// ruffle/) inside Qt WebEngine. It ends when its window is closed and on SIGTERM, SIGINT or SIGHUP.
//
//   swfplayer FILE.swf

#include "common/files.h"
#include "platform/swfplayer/movie_scheme.h"
#include "platform/swfplayer/swf_header.h"
#include "platform/termination_watch.h"

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

using namespace zorvel;

constexpr char kTitlePrefix[] = "Adobe Flash Player 11 - ";
// Far above any movie of a textbook, and small enough that a wrong file cannot exhaust memory.
constexpr std::uintmax_t kMaxMovieBytes = 256 * 1024 * 1024;

// The engine as this player needs it. Ruffle draws on a 2D canvas; a GPU process, an audio process and
// an OpenGL context for the view would only cost memory. Ruffle's code (14 MB of WebAssembly) is compiled
// function by function as the movie first calls it, and the young JavaScript generation stays small.
constexpr char kEngineFlags[] = "--disable-gpu --disable-features=AudioServiceOutOfProcess "
                                "--js-flags=--wasm-lazy-compilation,--max-semi-space-size=1";
// The engine's processes free memory back to the system instead of keeping it in per-thread pools.
constexpr int kMallocArenas = 1;
constexpr int kMallocTrimThreshold = 64 * 1024;

// The page's console errors go to standard error, which the library sends to /dev/null: for a developer
// who starts the player by hand.
class MoviePage : public QWebEnginePage {
  public:
    using QWebEnginePage::QWebEnginePage;

  protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override {
        if (level != ErrorMessageLevel) return;
        std::fprintf(stderr, "swfplayer: %s (%s:%d)\n", message.toLocal8Bit().constData(),
                     source.toLocal8Bit().constData(), line);
    }
};

void setDefault(const char* name, const QByteArray& value) {
    if (qEnvironmentVariableIsEmpty(name)) qputenv(name, value);
}

void setUpEngine() {
    // The engine's sandbox cannot start as root; a learner's desktop does not run as root.
    if (::geteuid() == 0) setDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.isEmpty()) flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + kEngineFlags);
    // The window is found and moved as an X window.
    qputenv("QT_QPA_PLATFORM", "xcb");
    setDefault("QT_XCB_GL_INTEGRATION", "none");
    setDefault("QT_QUICK_BACKEND", "software");
    // This process's allocator is set up already; the engine's processes read these when they start.
    ::mallopt(M_ARENA_MAX, kMallocArenas);
    ::mallopt(M_TRIM_THRESHOLD, kMallocTrimThreshold);
    setDefault("MALLOC_ARENA_MAX", QByteArray::number(kMallocArenas));
    setDefault("MALLOC_TRIM_THRESHOLD_", QByteArray::number(kMallocTrimThreshold));
    swf::registerMovieScheme();
}

int fail(const char* what, const char* file) {
    std::fprintf(stderr, "swfplayer: %s: %s\n", what, file);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: swfplayer FILE.swf\n");
        return 2;
    }
    const std::filesystem::path file = argv[1];
    Bytes bytes;
    if (readFile(file, bytes, kMaxMovieBytes) != ReadResult::Read)
        return fail("cannot read the movie", argv[1]);
    const std::optional<swf::MovieHeader> header = swf::readMovieHeader(bytes);
    if (!header) return fail("not an SWF movie", argv[1]);
    const swf::StageSize stage = swf::stageSize(*header);

    setUpEngine();
    QApplication app(argc, argv);
    watchTerminationSignals(&app, [] { QCoreApplication::quit(); });
    // The engine describes its set-up at every start; only its warnings are worth a developer's eye.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    const QString ruffleFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/ruffle");
    if (!QFileInfo(ruffleFolder + QStringLiteral("/ruffle.js")).isFile())
        return fail("Ruffle's files are missing", ruffleFolder.toLocal8Bit().constData());

    // Off the record: nothing of the page is kept on disk.
    auto profile = std::make_unique<QWebEngineProfile>();
    swf::LocalOnlyInterceptor interceptor;
    profile->setUrlRequestInterceptor(&interceptor);
    swf::MovieSchemeHandler handler(ruffleFolder, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<qsizetype>(bytes.size())));
    bytes = {};
    profile->installUrlSchemeHandler(swf::kSchemeName, &handler);

    auto view = std::make_unique<QWebEngineView>();
    auto page = std::make_unique<MoviePage>(profile.get());
    view->setPage(page.get());
    view->setWindowTitle(QString::fromUtf8(kTitlePrefix) +
                         QFile::decodeName(file.filename().native().c_str()));
    view->resize(stage.width, stage.height);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    page->load(QUrl(QString::fromLatin1(swf::kPageUrl)));
    view->show();

    QObject::connect(page.get(), &QWebEnginePage::renderProcessTerminated, &app,
                     [](QWebEnginePage::RenderProcessTerminationStatus status) {
                         if (status != QWebEnginePage::NormalTerminationStatus) QCoreApplication::exit(1);
                     });
    const int status = QApplication::exec();
    // The page goes before its profile, and both before the application.
    view.reset();
    page.reset();
    profile.reset();
    return status;
}
