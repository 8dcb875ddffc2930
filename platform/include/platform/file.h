// Files: the wide stream and the file operations, on handheld paths.
//
// Paths. A handheld path such as "\Program Files\Velopis\trov_glyphs_eng.txt" names a file under
// the device root (<platform/control/device.h>): "<root>/Program Files/Velopis/...". A path
// without the leading backslash means the same (there is no current folder). A path that could
// leave the root or name a host file is refused, and the call fails as it would for a missing
// file: a ".." component, a drive letter or any ':', a forward slash, a host path, a UNC path,
// a control character or one of < > " | ? *. A symbolic link on the way must lead to something
// that exists inside the root (a dangling link is refused too). Every write replaces its target
// through a new file beside it, created exclusively in a folder that really lies under the root,
// so a link planted anywhere never carries a write out of it. Folder and file names compare as
// on the host (case-sensitively).
//
// The stream. _wfopen returns the layer's own stream type PFILE; the C library's names below are
// overloaded on it (product code writes PFILE* where the platform writes FILE*). Modes: "r", "w",
// "a", each with an optional "+", and an optional "t" (text, the default) or "b" (binary).
//   - Byte operations (fread, fwrite, fseek, ftell) see the file's bytes unchanged in both modes.
//   - The wide functions (fwprintf, fwscanf, fgetwc) read and write UTF-8 in text mode and
//     UTF-16 little-endian in binary mode. Line ends are not translated: '\n' is written as one
//     byte, and a '\r' read from a file made elsewhere is a character like any other (white space
//     to fwscanf). Bytes that are not valid UTF-8 read as U+FFFD.
//   - Every mode that writes ("w", "a", any "+") keeps the new content in memory and, at
//     fclose, writes it to a temporary file in the same folder, flushes it to the disk and
//     renames it over the target. Until then, and if the process dies or the disk is full, the
//     old file stays whole. "r+" that wrote nothing leaves the file untouched. "w" and "w+"
//     replace the file at fclose even when nothing was written (it becomes empty).
//   - fclose returns 0, or EOF when the new content could not be stored (the old file is kept).
//   - A stream is the caller's until fclose; one not closed is counted as open
//     (<platform/control/leaks.h>).
//
// fwprintf understands the C library's conversions d i u x X o c s f e g p % with flags, width,
// precision (also *) and the length modifiers h l ll z; %c and %s take WCHAR (a character and a
// WCHAR string), %hs a char string. fwscanf understands white space (skips any), ordinary
// characters (must match), %d %i %u %x %o %s %c %% and %n with a width, the assignment-suppressing
// '*' and the modifiers h l ll; %s and %c store WCHARs (%s adds the NUL; with a width, at most
// that many characters are stored before it). The return value is the C library's: the number of
// items assigned, or EOF when the input ended before the first conversion.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cwchar>

#include "platform/wintypes.h"

struct PFILE;

PLATFORM_API PFILE* _wfopen(LPCWSTR path, LPCWSTR mode);
PLATFORM_API int fclose(PFILE* stream);
PLATFORM_API size_t fread(void* buffer, size_t size, size_t count, PFILE* stream);
PLATFORM_API size_t fwrite(const void* buffer, size_t size, size_t count, PFILE* stream);
// origin SEEK_SET, SEEK_CUR or SEEK_END; a position past the end is allowed (a write there fills
// the gap with zero bytes). Returns 0, or -1 for a bad origin or a negative position.
PLATFORM_API int fseek(PFILE* stream, long offset, int origin);
PLATFORM_API long ftell(PFILE* stream);
// Non-zero once a read met the end of the file; cleared by fseek.
PLATFORM_API int feof(PFILE* stream);
PLATFORM_API wint_t fgetwc(PFILE* stream);
PLATFORM_API int fwprintf(PFILE* stream, LPCWSTR format, ...);
PLATFORM_API int fwscanf(PFILE* stream, LPCWSTR format, ...);

#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u

struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Copies a file's bytes; the target is replaced atomically. With failIfExists and an existing
// target, fails with ERROR_FILE_EXISTS.
PLATFORM_API BOOL CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL failIfExists);
// Creates one folder (its parent must exist); ERROR_ALREADY_EXISTS when it is there.
PLATFORM_API BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_NORMAL for a file (READONLY when it
// cannot be written), INVALID_FILE_ATTRIBUTES when there is nothing (or the path is refused).
PLATFORM_API DWORD GetFileAttributesW(LPCWSTR path);
