#pragma once

// The texts with which a list and its form tell the user that another station got to a record first.
namespace platform::ui {

inline constexpr const char* kChangedElsewhere =
    "Bu kayıt başka bir terminal tarafından değiştirildi. Şimdi bu değişiklikler gösterilecek. Değişikliklerinizi "
    "geri çağırmak için Ditto Düğmesi (\") veya Ctrl+H tuşlarını kullanabilirsiniz.";
inline constexpr const char* kRemovedElsewhere =
    "Bu kayıt başka bir terminal tarafından silindi. Değişikliklerinizi yeni bir kayıt olarak eklemek için "
    "Tamam düğmesine yeniden basınız.";
inline constexpr const char* kDeletedElsewhere = "Bu kayıt başka bir terminal tarafından zaten silindi.";
inline constexpr const char* kChangedBeforeDelete =
    "Bu kayıt başka bir terminal tarafından değiştirildi ve silinmedi. Kaydın şimdiki hâli listede "
    "gösterilecek.";

inline constexpr const char* kRecordErrorTitle = "Kayıt Hatası";
inline constexpr const char* kDeleteErrorTitle = "Kayıt Silme Hatası";

} // namespace platform::ui
