#include "ui/desktop/instance_channel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QUrl>
#include <cerrno>

namespace sonalto::ui {
namespace {

// A request: this magic word, the length of what follows (both big-endian 32-bit), then the paths
// in UTF-8, each ended by a zero byte (which no path contains).
constexpr quint32 kRequestMagic = 0x534E5831;  // "SNX1"
constexpr qsizetype kHeaderBytes = 8;
constexpr quint32 kMostRequestBytes = 16 * 1024 * 1024;
constexpr char kAccepted = 'A';

void PutBigEndian32(QByteArray& out, quint32 value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.append(static_cast<char>(value >> shift));
}

quint32 BigEndian32(const QByteArray& in, qsizetype at) {
    quint32 value = 0;
    for (qsizetype i = 0; i < 4; ++i) value = value << 8 | static_cast<quint8>(in[at + i]);
    return value;
}

QByteArray EncodeRequest(const QStringList& paths) {
    QByteArray body;
    for (const QString& path : paths) body.append(path.toUtf8()).append('\0');
    QByteArray request;
    PutBigEndian32(request, kRequestMagic);
    PutBigEndian32(request, static_cast<quint32>(body.size()));
    return request + body;
}

// Reads one request as it arrives, answers it and hands its paths on; a client that sends
// anything else is dropped.
void ServeClient(QLocalSocket* client, InstanceChannel* channel) {
    auto received = std::make_shared<QByteArray>();
    QObject::connect(client, &QLocalSocket::readyRead, channel, [=] {
        received->append(client->readAll());
        if (received->size() < kHeaderBytes) return;
        const quint32 length = BigEndian32(*received, 4);
        if (BigEndian32(*received, 0) != kRequestMagic || length > kMostRequestBytes) {
            client->abort();
            return;
        }
        if (received->size() < kHeaderBytes + qsizetype(length)) return;  // more to come
        QStringList paths;
        for (const QByteArray& path : received->mid(kHeaderBytes, length).split('\0')) {
            if (!path.isEmpty()) paths.append(QString::fromUtf8(path));
        }
        received->clear();
        client->write(&kAccepted, 1);
        client->flush();
        client->disconnectFromServer();
        emit channel->pathsReceived(paths);
    });
    QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
}

// The socket's folder belongs to this user and nobody else may write in it: so a socket found
// there was made by this user, and nobody else can put one there.
bool OwnFolder(const QString& socketName) {
    struct stat folder {};
    const QByteArray path = QFile::encodeName(QFileInfo(socketName).absolutePath());
    return !socketName.isEmpty() && stat(path.constData(), &folder) == 0 &&
           folder.st_uid == getuid() && (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

QString InstanceChannel::DefaultName() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return QDir(runtime).filePath(QStringLiteral("sonaltix.socket"));
    }
    // Without a runtime folder: a folder of the user's own in the temporary folder, which only
    // the user may enter (made so here; one made by someone else is not used, see SendToRunning).
    const QString folder =
        QDir(QDir::tempPath())
            .filePath(QStringLiteral("sonaltix-%1").arg(static_cast<qulonglong>(getuid())));
    if (mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) return {};
    return QDir(folder).filePath(QStringLiteral("sonaltix.socket"));
}

InstanceChannel::InstanceChannel(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::SendToRunning(const QStringList& paths, int timeoutMs) const {
    if (!OwnFolder(name_)) return false;

    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(EncodeRequest(paths));
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kAccepted;
}

bool InstanceChannel::Listen() {
    if (!OwnFolder(name_)) return false;
    // A plain bind, which fails while the name exists: two starts at once cannot both win. (Qt's
    // access options would bind elsewhere and rename over the name, replacing a live socket.)
    server_ = std::make_unique<QLocalServer>();
    if (!server_->listen(name_)) {
        if (server_->serverError() != QAbstractSocket::AddressInUseError) return false;
        // Someone answers there: that start keeps the window.
        QLocalSocket probe;
        probe.connectToServer(name_);
        if (probe.waitForConnected(1000)) return false;
        // Nobody does: the socket file is left from a start that did not end cleanly.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_)) return false;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &InstanceChannel::OnConnection);
    return true;
}

void InstanceChannel::OnConnection() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        ServeClient(client, this);
    }
}

QStringList AbsolutePaths(const QStringList& arguments) {
    QStringList paths;
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1String("file:"))) {
            const QUrl url(argument);
            if (url.isLocalFile()) paths.append(url.toLocalFile());
            continue;
        }
        // Not cleaned: "..", links and the name as typed stay for the loader's own rules.
        paths.append(QDir::isAbsolutePath(argument) ? argument
                                                    : QDir::current().filePath(argument));
    }
    return paths;
}

}  // namespace sonalto::ui
