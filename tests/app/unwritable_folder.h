#pragma once

// A folder in which no file can be made, for as long as the object lives:
// its write permission taken away, or, for root (whom permissions do not
// stop), the file system's immutable flag set on it.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& folder) : m_folder(QFile::encodeName(folder)) {
        struct stat info;
        if (stat(m_folder.constData(), &info) != 0)
            return;
        m_mode = info.st_mode & 07777;
        m_made = geteuid() == 0 ? Immutable(true) : chmod(m_folder.constData(), 0500) == 0;
    }
    ~UnwritableFolder() {
        if (m_made && geteuid() == 0)
            Immutable(false);
        else if (m_made)
            chmod(m_folder.constData(), m_mode);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    // False when the file system offers neither.
    bool Made() const { return m_made; }

private:
    bool Immutable(bool on) const {
        const int fd = open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool set = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        set = set && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return set;
    }

    QByteArray m_folder;
    mode_t m_mode = 0700;
    bool m_made = false;
};
