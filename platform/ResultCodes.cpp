/*
 * Translates result codes into text from one constant table and logs failures. ResultName and
 * ResultDescription both search it through Find and substitute a fixed text when the code has no
 * row, so callers always get a printable string.
 */
#include "platform/ResultCodes.h"

#include "core/ReportHelpers.h"

namespace NPlatform
{
namespace
{
struct ResultText
{
    Result code;
    const char* name;
    const char* description;
};

// Rows are found by code, not by position, so their order is free. A new code needs a row here, or
// it is reported as "UNKNOWN".
constexpr ResultText kResultTexts[] = {
    {kOk, "OK", "The call succeeded."},
    {kOkNotAvailable, "OK_NOT_AVAILABLE", "The call succeeded; the queried value is unknown."},
    {kErrFail, "ERR_FAIL", "The call failed."},
    {kErrOutOfMemory, "ERR_OUT_OF_MEMORY", "Not enough memory to complete the call."},
    {kErrInvalidCall, "ERR_INVALID_CALL",
     "The call was invalid: a parameter or the state was wrong."},
    {kErrInvalidData, "ERR_INVALID_DATA", "The data is invalid or has an unknown format."},
    {kErrNotFound, "ERR_NOT_FOUND", "The requested item or file was not found."},
    {kErrDeviceLost, "ERR_DEVICE_LOST", "The graphics device is lost and cannot be reset yet."},
    {kErrDeviceNotReset, "ERR_DEVICE_NOT_RESET",
     "The graphics device is lost and can be reset now."},
    {kErrDriverInternalError, "ERR_DRIVER_INTERNAL_ERROR",
     "The graphics driver reported an internal error."},
    {kErrOutOfVideoMemory, "ERR_OUT_OF_VIDEO_MEMORY",
     "Not enough video memory to complete the call."},
    {kErrDeviceRemoved, "ERR_DEVICE_REMOVED", "The graphics device has been removed."},
    {kErrNotSupported, "ERR_NOT_SUPPORTED", "The operation is not supported by this system."},
    {kErrCompileFailed, "ERR_COMPILE_FAILED", "A shader or effect failed to compile."},
    {kErrSocket, "ERR_SOCKET", "A network socket call failed."},
    {kErrWouldBlock, "ERR_WOULD_BLOCK", "The non-blocking socket call has nothing to do now."},
    {kErrSound, "ERR_SOUND", "The sound system reported an error."},
    {kErrInvalidHandle, "ERR_INVALID_HANDLE",
     "The channel has ended or was stopped; the handle no longer refers to it."},
};

// The pointer refers to the constant table, so it stays valid for the whole run; null means no row
// has this code.
const ResultText* Find(Result r)
{
    for (const ResultText& text : kResultTexts)
    {
        if (text.code == r)
        {
            return &text;
        }
    }
    return nullptr;
}
} // namespace

std::string ResultName(Result r)
{
    const ResultText* text = Find(r);
    return text ? text->name : "UNKNOWN";
}

std::string ResultDescription(Result r)
{
    const ResultText* text = Find(r);
    return text ? text->description : "Unknown result code";
}
} // namespace NPlatform

// Note the sense: true means failure. Positive codes such as kOkNotAvailable return false and log
// nothing. kErrNotFound logs "DirectX Error: ERR_NOT_FOUND-The requested item or file was not
// found."
bool CheckHResult(NPlatform::Result r)
{
    if (!NPlatform::Failed(r))
    {
        return false;
    }
    LogError("DirectX Error: " + NPlatform::ResultName(r) + "-" + NPlatform::ResultDescription(r));
    return true;
}
