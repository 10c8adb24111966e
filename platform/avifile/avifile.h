#pragma once

// The AVIFile calls of Video for Windows that the video module makes, over FFmpeg's AVI demuxer:
// files are opened for reading only, streams are read sample by sample through the file's index.
// A null handle answers AVIERR_BADHANDLE (or 0 and -1 where the answer is a number).

#include "platform/avifile/avifile_types.h"

// Each AVIFileInit is paired with an AVIFileExit; files open only in between.
void AVIFileInit();
void AVIFileExit();

// mode must be OF_READ and handler null. Paths may use '\' or '/'.
HRESULT AVIFileOpen(PAVIFILE* file, const char* path, UINT mode, const void* handler);
// The references left; the file goes once neither it nor a stream of it is held.
ULONG AVIFileRelease(PAVIFILE file);
// Copies at most size bytes of the file's information.
HRESULT AVIFileInfo(PAVIFILE file, AVIFILEINFO* info, LONG size);
// The index-th stream of the type, which the caller releases; AVIERR_NODATA when there is none.
HRESULT AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, DWORD type, LONG index);

ULONG AVIStreamRelease(PAVISTREAM stream);
// The first sample, and the number of samples from it.
LONG AVIStreamStart(PAVISTREAM stream);
LONG AVIStreamLength(PAVISTREAM stream);
HRESULT AVIStreamInfo(PAVISTREAM stream, AVISTREAMINFO* info, LONG size);
// With a null format, *size becomes the record's size; a buffer of fewer bytes than the record is
// refused with AVIERR_BUFFERTOOSMALL.
HRESULT AVIStreamReadFormat(PAVISTREAM stream, LONG position, void* format, LONG* size);
// Reads samples [start, start + samples), as far as the stream goes. With a null buffer only the
// byte and sample counts are given; a buffer too small for them all is refused with
// AVIERR_BUFFERTOOSMALL, the byte count set to what it needs. bytes and samplesRead may be null.
HRESULT AVIStreamRead(PAVISTREAM stream, LONG start, LONG samples, void* buffer, LONG bufferSize, LONG* bytes,
                      LONG* samplesRead);
// The sample FIND_PREV or FIND_NEXT of the position that is FIND_KEY or FIND_ANY (holds data);
// -1 when there is none.
LONG AVIStreamFindSample(PAVISTREAM stream, LONG position, LONG flags);
