#include "core/data/get_parameter.h"

#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "core/data/parameter_names.h"
#include "platform/clock/clock.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"

#include <algorithm>

using platform::store::kLevelBenign;
using platform::store::kNoError;

namespace {

constexpr std::size_t kNameChars = 50;
constexpr const char* kPrimaryKey = "PRM:TABLELINK";

// A filter lists the computers (users) it admits with any separator, so the test is a plain substring
// search without regard to case; an empty filter admits everyone, an unknown own name nobody. A filter of
// blanks alone shows as empty in the parameter list and counts as empty, as fixed-width texts always have.
bool FilterAdmits(const std::string& filter, const std::string& ownName) {
    if (platform::text::Clip(filter).empty())
        return true;
    if (ownName.empty())
        return false;
    return platform::text::Upper(filter).find(platform::text::Upper(ownName)) != std::string::npos;
}

bool Applies(const Parametreler& prm, std::int32_t today) {
    if (prm.BASLANGIC != 0 && today < prm.BASLANGIC)
        return false;
    if (prm.BITIS != 0 && prm.BITIS < today)
        return false;
    return FilterAdmits(prm.COMPUTERNAME, Glo.ComputerName) && FilterAdmits(prm.USERNAME, Glo.UserName);
}

void RemoveAll(std::string& text, char c) {
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
}

// Walks the records of one name from its first (the empty filters sort first); answers whether the name
// has any record, and the value of the first that applies.
bool FindValue(platform::store::FileManager& file, const std::string& name, std::string& value) {
    Parametreler& prm = ParametrelerRecord();
    prm.PARAMETRE = name;
    prm.COMPUTERNAME.clear();
    prm.USERNAME.clear();
    file.SetPosition(kPrimaryKey);
    const std::int32_t today = platform::clock::Today();
    bool exists = false;
    while (file.ReadNext() == kNoError && prm.PARAMETRE == name) {
        exists = true;
        if (Applies(prm, today)) {
            value = prm.DEGER;
            break;
        }
    }
    return exists;
}

// A name met for the first time: no dates, no filters, an empty value. Another station may add the same
// name at the same moment; the unique key keeps one record and the loser's failure means nothing.
void AddName(platform::store::FileManager& file, const std::string& name) {
    file.ClearRecord();
    Parametreler& prm = ParametrelerRecord();
    prm.PARAMETRE = name;
    prm.ACIKLAMA = std::string(ParameterHelpText(name));
    file.TryAdd();
}

// The value of one name in the open file, adding the name when it has no record.
std::string LookUp(platform::store::FileManager& file, std::string_view nameIn) {
    std::string result;
    const std::string name = platform::text::CutChars(nameIn, kNameChars);
    if (FindValue(file, name, result)) {
        RemoveAll(result, '\t');
        RemoveAll(result, '\n');
        RemoveAll(result, '\r');
    } else {
        AddName(file, name);
    }
    return result;
}

} // namespace

std::vector<std::string> GetParameters(const std::vector<std::string>& names) {
    std::vector<std::string> results(names.size());
    platform::store::FileManager* file = Access_Parametreler;
    if (!file)
        return results;
    // The open counts, so a window that holds the file open keeps it open after the lookups. A failed open
    // has ended the program already; should the error manager return, nothing is read or written.
    file->EnsureOpen(platform::store::kEnsureInitOnly);
    const bool counted = file->OpenFile() == kNoError;
    if (counted && file->EnsureOpen(2) == kLevelBenign) {
        for (std::size_t i = 0; i < names.size(); ++i)
            results[i] = LookUp(*file, names[i]);
    }
    if (counted)
        file->CloseFile();
    return results;
}

std::string GetParameter(std::string_view name) {
    return GetParameters({std::string(name)}).front();
}
