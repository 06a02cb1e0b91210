// System errors reach the operator as a Chinese sentence saying what happened
// and what to do, with the system's own text after it for support.
#include "label/system_error_text.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace tervona::label {
namespace {

struct ErrorCase {
    const char* name;
    int error;
    const char* sentence;
};

// Each error number has its own sentence, except that ENOSPC and EDQUOT share the disk-full one.
// EXDEV, which has no sentence of its own, checks the general sentence.
const ErrorCase kErrorCases[] = {
    {"NameTooLong", ENAMETOOLONG, "文件名或路径太长，请缩短名称或换一个层级较浅的文件夹。"},
    {"DiskFull", ENOSPC, "磁盘空间不足，请腾出空间或换一个文件夹后再试。"},
    {"QuotaExceeded", EDQUOT, "磁盘空间不足，请腾出空间或换一个文件夹后再试。"},
    {"ReadOnly", EROFS, "该位置只能读取、不能写入，请换一个可写入的文件夹。"},
    {"NoPermission", EACCES, "没有写入该文件夹的权限，请换一个文件夹或请管理员授权。"},
    {"FolderGone", ENOENT, "文件夹不存在或已被移走，请重新选择文件夹。"},
    {"InputOutput", EIO, "磁盘读写出错，请检查磁盘或U盘是否连接良好。"},
    {"AnyOther", EXDEV, "系统拒绝了这次操作，请检查文件夹后再试。"},
};

class SystemErrorText : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SystemErrorText, IsTheSentenceThenTheSystemsText) {
    // The expected text is the sentence, a carriage return, then strerror's text decoded in the
    // local 8-bit encoding, so the comparison holds under whatever locale the run uses.
    EXPECT_EQ(systemErrorText(GetParam().error),
              QString::fromUtf8(GetParam().sentence) + '\r' + QString::fromLocal8Bit(std::strerror(GetParam().error)));
}

INSTANTIATE_TEST_SUITE_P(Errors, SystemErrorText, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::label

namespace tervona::label {
namespace {

TEST(ExceptionText, RunningOutOfMemoryIsToldInChineseWithTheLibrarysText) {
    EXPECT_EQ(exceptionText(std::bad_alloc()),
              QStringLiteral("内存不足，无法继续：请关闭其他程序，或把数据分成较小的几批后再试。\rstd::bad_alloc"));
    // Any other exception gives its what() text alone, with no sentence or separator added.
    EXPECT_EQ(exceptionText(std::runtime_error("已损坏")), QStringLiteral("已损坏"));
}

}  // namespace
}  // namespace tervona::label
