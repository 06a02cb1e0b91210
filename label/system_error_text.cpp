/*
 * Builds operator texts for failures. systemErrorText maps an errno value to a Chinese advice
 * sentence, grouping codes that call for the same action, and appends the C library's own text
 * after a CR. exceptionText adds a memory sentence only for std::bad_alloc; any other exception
 * gives its what() text unchanged.
 */
#include "label/system_error_text.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace tervona::label {
namespace {

QString advice(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("磁盘空间不足，请腾出空间或换一个文件夹后再试。");
    case EROFS: return QStringLiteral("该位置只能读取、不能写入，请换一个可写入的文件夹。");
    case EACCES:
    case EPERM: return QStringLiteral("没有写入该文件夹的权限，请换一个文件夹或请管理员授权。");
    case ENAMETOOLONG: return QStringLiteral("文件名或路径太长，请缩短名称或换一个层级较浅的文件夹。");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("文件夹不存在或已被移走，请重新选择文件夹。");
    case EIO: return QStringLiteral("磁盘读写出错，请检查磁盘或U盘是否连接良好。");
    case EMFILE:
    case ENFILE:
    case ENOMEM: return QStringLiteral("系统资源不足，请关闭其他程序后再试。");
    // Any code not listed, zero included, gets this general sentence, so every value yields some
    // advice.
    default: return QStringLiteral("系统拒绝了这次操作，请检查文件夹后再试。");
    }
}

}  // namespace

QString systemErrorText(int error) {
    return advice(error) + QLatin1Char('\r') + QString::fromLocal8Bit(std::strerror(error));
}

QString exceptionText(const std::exception& error) {
    // The dynamic_cast also matches types derived from std::bad_alloc, such as
    // std::bad_array_new_length.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        return QStringLiteral("内存不足，无法继续：请关闭其他程序，或把数据分成较小的几批后再试。\r") +
               QString::fromUtf8(error.what());
    return QString::fromUtf8(error.what());
}

}  // namespace tervona::label
