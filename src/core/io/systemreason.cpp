/*
 * Turns an errno value into a short Russian reason, shown to the user after a message naming the
 * failed file operation. Values that mean the same thing to a user share one text.
 */
#include "core/io/systemreason.h"

#include <cerrno>

namespace qm::core {

QString systemReason(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
        return QStringLiteral("нет прав доступа");
    case EPERM:
        return QStringLiteral("действие запрещено (файл защищён от изменений или принадлежит "
                              "другому пользователю)");
    case ENOENT:
        return QStringLiteral("файл или папка не существует");
    case ENOTDIR:
        return QStringLiteral("часть пути не является папкой");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case ENOSPC:
        return QStringLiteral("недостаточно места на диске");
    case EDQUOT:
        return QStringLiteral("превышена дисковая квота");
    case EFBIG:
        return QStringLiteral("превышен допустимый размер файла");
    case EROFS:
        return QStringLiteral("файловая система доступна только для чтения");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case ELOOP:
        return QStringLiteral("слишком много символических ссылок в пути");
    case EEXIST:
        return QStringLiteral("файл уже существует");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case EMFILE:
    // The per-process limit and the system-wide limit read the same to the user.
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case ENOMEM:
        return QStringLiteral("недостаточно памяти");
    case EXDEV:
        return QStringLiteral("файлы находятся на разных дисках");
    case EPIPE:
        return QStringLiteral("получатель данных закрыт");
    case EBADF:
        return QStringLiteral("поток закрыт");
    case EAGAIN:
        return QStringLiteral("файл временно недоступен");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("устройство недоступно");
    case EINVAL:
        return QStringLiteral("недопустимая операция для этого файла");
    // Zero means no error number was given, so it gets a general text instead of a numbered one.
    case 0:
        return QStringLiteral("неизвестная ошибка");
    default:
        // Any value not listed is shown with its number, so the reason is never empty.
        return QStringLiteral("системная ошибка %1").arg(errorNumber);
    }
}

} // namespace qm::core
