#pragma once

// The plain types, numbers and format records of Video for Windows' AVIFile interface that the
// engine uses, with the values and layouts Windows publishes.

#include <cstdint>

using HRESULT = int32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using UINT = uint32_t;
using WORD = uint16_t;
using DWORD = uint32_t;

struct AviFile;
struct AviStream;
using PAVIFILE = AviFile*;
using PAVISTREAM = AviStream*;

constexpr DWORD mmioFOURCC(char a, char b, char c, char d) {
    return static_cast<DWORD>(static_cast<uint8_t>(a)) | (static_cast<DWORD>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<DWORD>(static_cast<uint8_t>(c)) << 16) | (static_cast<DWORD>(static_cast<uint8_t>(d)) << 24);
}

inline constexpr DWORD streamtypeVIDEO = mmioFOURCC('v', 'i', 'd', 's');
inline constexpr DWORD streamtypeAUDIO = mmioFOURCC('a', 'u', 'd', 's');

// Open modes: files are read only.
inline constexpr UINT OF_READ = 0x0000;

// Results: severity error, interface facility, 0x4000 plus the error's number.
constexpr HRESULT MakeAviError(int number) { return static_cast<HRESULT>(0x80044000u + static_cast<uint32_t>(number)); }
inline constexpr HRESULT AVIERR_OK = 0;
inline constexpr HRESULT AVIERR_BADFORMAT = MakeAviError(102);
inline constexpr HRESULT AVIERR_BADPARAM = MakeAviError(106);
inline constexpr HRESULT AVIERR_BADHANDLE = MakeAviError(108);
inline constexpr HRESULT AVIERR_FILEREAD = MakeAviError(109);
inline constexpr HRESULT AVIERR_FILEOPEN = MakeAviError(111);
inline constexpr HRESULT AVIERR_READONLY = MakeAviError(114);
inline constexpr HRESULT AVIERR_NODATA = MakeAviError(115);
inline constexpr HRESULT AVIERR_BUFFERTOOSMALL = MakeAviError(116);
inline constexpr HRESULT AVIERR_ERROR = MakeAviError(199);

// AVIStreamFindSample's flags: a direction and what the sample must be.
inline constexpr LONG FIND_NEXT = 0x0001;
inline constexpr LONG FIND_PREV = 0x0004;
inline constexpr LONG FIND_KEY = 0x0010;
inline constexpr LONG FIND_ANY = 0x0020;

struct AVIFILEINFO {
    DWORD dwStreams;
    // The largest picture of the file's video streams.
    DWORD dwWidth;
    DWORD dwHeight;
};

struct AVISTREAMINFO {
    DWORD fccType;
    DWORD fccHandler;
    // Samples per second are dwRate / dwScale.
    DWORD dwScale;
    DWORD dwRate;
    DWORD dwStart;
    DWORD dwLength;
    // 0 when every chunk is one sample of its own size.
    DWORD dwSampleSize;
};

// The format records AVIStreamReadFormat copies, followed by the codec's extra bytes.
#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

inline constexpr WORD WAVE_FORMAT_PCM = 0x0001;
inline constexpr WORD WAVE_FORMAT_MPEG = 0x0050;
inline constexpr WORD WAVE_FORMAT_MPEGLAYER3 = 0x0055;
