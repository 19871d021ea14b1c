#pragma once

#include "platform/store/schema.h"

#include <cstdint>
#include <string>

// The record layouts of the five files. Each struct is named after its file and its members after the
// fields without their prefix (PRM:DEGER is Parametreler::DEGER). Texts hold at most the characters the
// layout gives them; the store cuts longer ones on write.

// One record per program file the updater fetched: the server's name (upper case), date, time and size.
struct Update {
    std::string FILENAME;      // zero-terminated 261
    std::int32_t FILEDATE = 0; // day number
    std::int32_t FILETIME = 0; // hundredths since midnight + 1
    std::int32_t FILESIZE = 0;
};

// One record per parameter value; a name may have several, told apart by the computer and user filters.
struct Parametreler {
    std::string PARAMETRE;      // zero-terminated 51
    std::int32_t BASLANGIC = 0; // first day it applies, 0 = no lower bound
    std::int32_t BITIS = 0;     // last day it applies, 0 = no upper bound
    std::string COMPUTERNAME;   // zero-terminated 61, empty = every computer
    std::string USERNAME;       // zero-terminated 61, empty = every user
    std::string ACIKLAMA;       // zero-terminated 501
    std::string DEGER;          // zero-terminated 5001
};

// One record per year folder of a module of a firm.
struct Yil {
    std::string FIRMAAD;     // fixed 20
    std::int16_t SIRANO = 0; // nothing sets it
    std::string PRGAD;       // fixed 20: the module key
    std::string AD;          // fixed 20: the year folder's name
};

// One record per firm folder.
struct Firmalar {
    std::string FIRMAADI;    // fixed 20
    std::int16_t SIRANO = 0; // nothing sets it
    std::string PATH;        // fixed 64, nothing sets it
};

// One record per module folder of a firm.
struct Prg {
    std::string FIRMAAD;     // fixed 20
    std::int16_t SIRANO = 0; // nothing sets it
    std::string AD;          // fixed 20: the module key
    std::string PATH;        // fixed 64, nothing sets it
};

// Record sizes of the layouts.
inline constexpr std::size_t kUpdateBytes = 273;
inline constexpr std::size_t kParametrelerBytes = 5683;
inline constexpr std::size_t kYilBytes = 62;
inline constexpr std::size_t kFirmalarBytes = 86;
inline constexpr std::size_t kPrgBytes = 106;

// The declarations the file managers hand to the store: fields, sizes and keys with their labels.
const platform::store::RecordSchema& UpdateSchema();
const platform::store::RecordSchema& ParametrelerSchema();
const platform::store::RecordSchema& YilSchema();
const platform::store::RecordSchema& FirmalarSchema();
const platform::store::RecordSchema& PrgSchema();
