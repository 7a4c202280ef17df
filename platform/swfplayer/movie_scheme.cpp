/*
 * Serves the player's page, Ruffle's files and the in-memory movie through the custom scheme, and
 * blocks every other scheme. registerMovieScheme must run before the engine starts. After that,
 * servedItem maps each request's host and path to one of three kinds, and requestStarted answers
 * each GET with a device owned by the job, or with UrlNotFound for anything unmapped or
 * unreadable.
 */
#include "platform/swfplayer/movie_scheme.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <utility>

namespace zorvel::swf {

namespace {

constexpr char kHost[] = "local";
constexpr char kRufflePrefix[] = "/ruffle/";

} // namespace

void registerMovieScheme() {
    QWebEngineUrlScheme scheme(kSchemeName);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure, or Ruffle complains that it runs outside a secure context; local, as its content is.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                    QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

std::optional<ServedItem> servedItem(const QString& host, const QString& path) {
    if (host != QLatin1String(kHost)) return std::nullopt;
    if (path == QLatin1String("/player.html")) return ServedItem{ServedItem::Page, {}};
    if (path == QLatin1String("/movie.swf")) return ServedItem{ServedItem::Movie, {}};
    if (!path.startsWith(QLatin1String(kRufflePrefix))) return std::nullopt;
    // sizeof counts the terminating zero, so subtracting one gives the prefix length of 8:
    // "/ruffle/ruffle.js" yields "ruffle.js".
    const QString name = path.mid(static_cast<qsizetype>(sizeof kRufflePrefix - 1));
    // Rejecting slashes, backslashes and a leading dot keeps the name a plain file directly inside
    // the folder, so names such as ".." or "sub/x.js" are refused.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.startsWith(QLatin1Char('.'))) {
        return std::nullopt;
    }
    return ServedItem{ServedItem::RuffleFile, name};
}

QByteArray contentTypeOf(const QString& fileName) {
    if (fileName.endsWith(QLatin1String(".wasm"))) return "application/wasm";
    if (fileName.endsWith(QLatin1String(".js"))) return "text/javascript";
    if (fileName.endsWith(QLatin1String(".html"))) return "text/html";
    return "application/octet-stream";
}

MovieSchemeHandler::MovieSchemeHandler(QString ruffleFolder, QByteArray movie, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), m_ruffleFolder(std::move(ruffleFolder)), m_movie(std::move(movie)) {
}

void MovieSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    // Only GET is served; any other method fails the same way an unknown path does.
    const std::optional<ServedItem> item =
        job->requestMethod() == "GET" ? servedItem(url.host(), url.path()) : std::nullopt;
    if (!item) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    switch (item->kind) {
    case ServedItem::Page: {
        // The job is each device's parent, so the device is freed with the job even when open
        // fails and the break falls through to the failure below.
        auto* page = new QFile(QStringLiteral(":/swfplayer/player.html"), job);
        if (!page->open(QIODevice::ReadOnly)) break;
        job->reply("text/html", page);
        return;
    }
    case ServedItem::Movie: {
        // Each request gets its own buffer over the movie, so repeated reads each start at the
        // beginning.
        auto* movie = new QBuffer(job);
        movie->setData(m_movie);
        movie->open(QIODevice::ReadOnly);
        job->reply("application/x-shockwave-flash", movie);
        return;
    }
    case ServedItem::RuffleFile: {
        const QFileInfo info(m_ruffleFolder + QLatin1Char('/') + item->fileName);
        auto* file = new QFile(info.filePath(), job);
        if (!info.isFile() || !file->open(QIODevice::ReadOnly)) break;
        job->reply(contentTypeOf(item->fileName), file);
        return;
    }
    }
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

void LocalOnlyInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QString scheme = info.requestUrl().scheme();
    const bool local = scheme == QLatin1String(kSchemeName) || scheme == QLatin1String("data") ||
                       scheme == QLatin1String("blob");
    // Blocks every scheme except ours, data and blob, for example https or file.
    info.block(!local);
}

} // namespace zorvel::swf
