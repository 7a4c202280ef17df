// Pictures and sounds named by a path are read through the guarded reader: a FIFO in a content file's place
// gives no picture or no sound at once, never a window thread waiting for a writer.

#include "tests/common_helpers/fifo_support.h"
#include "tests/platform/test_gui_support.h"

#include "platform/audio.h"
#include "platform/form.h"
#include "platform/picture_file.h"
#include "platform/shaped_window.h"

#include <QBuffer>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace zorvel;
using zorvel::testing::callWithFifo;
using zorvel::testing::makeFifo;
namespace fs = std::filesystem;

namespace {

// A run directory of its own with gif/背景.gif, a form picture and a sound, each of which a test may
// replace by a FIFO; the current folder is the run directory while it lives, as in the programs.
class ContentFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        zorvel::testing::guiApplication();
        // mkdtemp fills in the XXXXXX to give a fresh folder. The run directory below it has a
        // space and non-ASCII characters in its name.
        std::string pattern = (fs::temp_directory_path() / "zorvel-guarded-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_run = fs::path(pattern) / "运行 目录";
        fs::create_directories(m_run / "gif");
        fs::create_directories(m_run / "sound");
        m_previousFolder = fs::current_path();
        // The tests name pictures relative to the current folder, such as "gif/背景.gif", so it is
        // set to the run directory here.
        fs::current_path(m_run);

        QImage shape(40, 30, QImage::Format_RGB32);
        shape.fill(Qt::white);
        // The single coloured pixel at (20, 15) is the point that the shaped-window test expects
        // inside the mask.
        shape.setPixel(20, 15, qRgb(40, 90, 160));
        // Both files hold PNG bytes, even the one named .gif.
        ASSERT_TRUE(shape.save(QString::fromStdString(shapeFile().string()), "PNG"));
        ASSERT_TRUE(shape.save(QString::fromStdString(pictureFile().string()), "PNG"));
        const fs::path demoSound = fs::path(ZORVEL_TEST_RUN_DIR) / "sound" / "ok.mp3";
        // The sound is copied only when the demo file exists. The sound test then checks normal
        // playback only in that case.
        if (fs::exists(demoSound)) fs::copy_file(demoSound, soundFile());
    }
    void TearDown() override {
        // The error_code overloads keep a failed restore or removal from throwing. The current
        // folder is restored before the temporary tree is removed.
        std::error_code ignored;
        fs::current_path(m_previousFolder, ignored);
        fs::remove_all(m_run.parent_path(), ignored);
    }

    fs::path shapeFile() const { return m_run / "gif" / "背景.gif"; }
    fs::path pictureFile() const { return m_run / "gif" / "图片.png"; }
    fs::path soundFile() const { return m_run / "sound" / "ok.mp3"; }

    fs::path m_run;
    fs::path m_previousFolder;
};

ZORVEL_CONTROL(图片框_测试);
ZORVEL_CONTROL(图形按钮_测试);

QWidget* buildPictureControls(QWidget& window, Form& form, const std::string& picture) {
    // The settings hold picture.c_str(), so the string must outlive buildForm. Here it is a
    // caller's object that lasts the whole call.
    const std::vector<ControlSpec> table = {
        {ControlKind::PictureBox,
         图片框_测试,
         kClientArea,
         0,
         0,
         40,
         30,
         "",
         true,
         {.picture = picture.c_str()}},
        {ControlKind::PictureButton,
         图形按钮_测试,
         kClientArea,
         0,
         40,
         40,
         30,
         "",
         true,
         {.picture = picture.c_str()}},
    };
    form = buildForm(&window, table);
    // The picture box is returned so that the call can be wrapped by callWithFifo, which is given
    // a value to return.
    return form.control(图片框_测试);
}

} // namespace

TEST_F(ContentFiles, pictures_regularFiles_areRead) {
    EXPECT_FALSE(readPicture(QStringLiteral("gif/背景.gif")).isNull());
    QWidget window;
    EXPECT_TRUE(shapeWindowFromFile(&window, QStringLiteral("gif/背景.gif")));
    EXPECT_TRUE(window.mask().contains(QPoint(20, 15)));
    Form form;
    buildPictureControls(window, form, pictureFile().string());
    EXPECT_TRUE(hasPicture(form.control(图片框_测试)));
    EXPECT_TRUE(hasPicture(form.control(图形按钮_测试)));
    // Both a missing file and an empty path give a null picture.
    EXPECT_TRUE(readPicture(QStringLiteral("gif/missing.gif")).isNull());
    EXPECT_TRUE(readPicture(QString()).isNull());
}

TEST_F(ContentFiles, windowShape_fifoInPlaceOfBackgroundGif_leavesTheWindowRectangularAtOnce) {
    ASSERT_TRUE(makeFifo(shapeFile()));
    QWidget window;
    // Each call that might read the FIFO is made through callWithFifo, with the FIFO and a label
    // naming the call.
    EXPECT_FALSE(callWithFifo(shapeFile(), "shapeWindowFromFile",
                              [&] { return shapeWindowFromFile(&window, QStringLiteral("gif/背景.gif")); }));
    // A shape that failed to load leaves the mask empty, so the window stays rectangular.
    EXPECT_TRUE(window.mask().isEmpty());
    EXPECT_TRUE(callWithFifo(shapeFile(), "readPicture",
                             [] { return readPicture(QStringLiteral("gif/背景.gif")).isNull(); }));
}

TEST_F(ContentFiles, formPictures_fifoInPlaceOfPicture_giveNoPictureAtOnce) {
    ASSERT_TRUE(makeFifo(pictureFile()));
    QWidget window;
    Form form;
    callWithFifo(pictureFile(), "buildForm",
                 [&] { return buildPictureControls(window, form, pictureFile().string()); });
    EXPECT_FALSE(hasPicture(form.control(图片框_测试)));
    EXPECT_FALSE(hasPicture(form.control(图形按钮_测试)));
}

TEST_F(ContentFiles, sounds_fifoInPlaceOfMp3_giveNoSoundAtOnce) {
    // With overwrite set to 0, an audio driver already chosen in the environment is kept.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto output = AudioOutput::open();
    if (!output->hasDevice()) GTEST_SKIP() << "no audio device (run with SDL_AUDIODRIVER=dummy)";
    if (fs::exists(soundFile())) {
        // The same file plays while it is a regular file, from the bytes read.
        output->playMp3(soundFile());
        EXPECT_TRUE(output->mp3Playing());
        EXPECT_TRUE(output->mediaOpen(soundFile()));
        output->stopMp3();
        output->mediaClose();
    }
    ASSERT_TRUE(makeFifo(soundFile()));
    // playMp3 gives no value, so the lambda returns 0 for callWithFifo.
    callWithFifo(soundFile(), "playMp3", [&] {
        output->playMp3(soundFile());
        return 0;
    });
    EXPECT_FALSE(output->mp3Playing());
    EXPECT_FALSE(callWithFifo(soundFile(), "mediaOpen", [&] { return output->mediaOpen(soundFile()); }));
    // A mediaOpen that failed on the FIFO leaves no media open.
    EXPECT_FALSE(output->mediaIsOpen());
}
