#pragma once
// The URL scheme through which our SWF player's page reads everything it uses: the page itself, Ruffle's
// files from the folder beside the program, and the one movie, held in memory. Nothing else is served,
// and requests of any other scheme are blocked, so the page has no network and no file:// rules apply.

#include <QByteArray>
#include <QString>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>

#include <optional>

namespace zorvel::swf {

inline constexpr char kSchemeName[] = "swfplayer";
// The page's address; Ruffle's files are below "ruffle/", the movie is "movie.swf".
inline constexpr char kPageUrl[] = "swfplayer://local/player.html";

// Registers the scheme with the engine. Call once, before the application object is made.
void registerMovieScheme();

// What a path of the scheme names. Ruffle's files are plain names inside the folder, never below or
// above it.
struct ServedItem {
    enum Kind { Page, Movie, RuffleFile } kind = Page;
    QString fileName; // for RuffleFile
};
std::optional<ServedItem> servedItem(const QString& host, const QString& path);
// The content type the engine needs: Ruffle's .wasm files must come as application/wasm.
QByteArray contentTypeOf(const QString& fileName);

class MovieSchemeHandler : public QWebEngineUrlSchemeHandler {
  public:
    MovieSchemeHandler(QString ruffleFolder, QByteArray movie, QObject* parent = nullptr);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

  private:
    QString m_ruffleFolder;
    QByteArray m_movie;
};

// Lets through only our own scheme and the page's in-memory data (data:, blob:).
class LocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
  public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

} // namespace zorvel::swf
