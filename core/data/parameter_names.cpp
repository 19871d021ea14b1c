/*
 * Supplies the description a parameter record gets when it is first added: one help text for the
 * password switch, one shared by the nine custom commands.
 */
#include "core/data/parameter_names.h"

namespace {

constexpr std::string_view kSecurityHelp = "Parametrelere girişte şifre kontrolü yapılması için kullanılır. Değer "
                                           "alanı boş olmadığı taktirde şifre sistemi çalışır.";
constexpr std::string_view kCustomMenuHelp = "Kullanıcı özel menüsünde çalıştırılacak uygulama. Değer alanı; Menü "
                                             "Adı|<Uygulama.EXE> şeklinde tanımlanmalıdır.";

bool IsCustomMenuName(std::string_view name) {
    const auto prefix = parameter_names::OzelMenu;
    // Accepts exactly OzelMenu plus one digit 1 to 9: OzelMenu0, OzelMenu10 and OzelMenu alone get
    // no help text.
    return name.size() == prefix.size() + 1 && name.starts_with(prefix) && name.back() >= '1' && name.back() <= '9';
}

} // namespace

std::string_view ParameterHelpText(std::string_view name) {
    if (name == parameter_names::ParametreGuvenligi)
        return kSecurityHelp;
    if (IsCustomMenuName(name))
        return kCustomMenuHelp;
    return {};
}
