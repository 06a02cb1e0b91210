#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace tervona::label {

// libjpeg reports fatal errors through error_exit, which must not return: it
// jumps back to the setjmp of the routine that owns the codec, which then
// releases the codec and reports. Only plain C data lives between the two.
struct JpegErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

inline void jumpOnJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

inline jpeg_error_mgr* installJpegErrors(JpegErrorManager& errors) {
    jpeg_error_mgr* manager = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOnJpegError;
    errors.message[0] = '\0';
    return manager;
}

}  // namespace tervona::label
