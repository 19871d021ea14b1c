/*
 * Finds the one timestamp among the signer's unauthenticated attributes, passes it to the verifier
 * for its kind, and refuses a verified time that is too far ahead. KindOf classifies each
 * attribute by its NID or its OID. CheckTimestamp scans all of them and refuses a second one.
 * CheckFound unwraps the attribute's single SEQUENCE value and dispatches on the kind.
 */
#include "platform/signature/timestamp.h"

#include "platform/signature/oid.h"

namespace platform::signature {

namespace {

constexpr const char* kRfc3161Attribute = "1.3.6.1.4.1.311.3.3.1";

enum class Kind { None, Rfc3161, Countersignature };

Kind KindOf(const X509_ATTRIBUTE* attribute) {
    // The const_cast is there only because the getter takes a non-const attribute.
    const ASN1_OBJECT* type = X509_ATTRIBUTE_get0_object(const_cast<X509_ATTRIBUTE*>(attribute));
    if (OBJ_obj2nid(type) == NID_pkcs9_countersignature)
        return Kind::Countersignature;
    if (IsOid(type, kRfc3161Attribute))
        return Kind::Rfc3161;
    return Kind::None;
}

} // namespace

namespace {

TimestampCheck CheckFound(const Authenticode& authenticode, const X509_ATTRIBUTE* found, Kind kind,
                          const std::string& trustedRoots) {
    X509_ATTRIBUTE* attribute = const_cast<X509_ATTRIBUTE*>(found);
    // The attribute must hold exactly one value; none or several give nullptr and are reported as
    // malformed.
    const ASN1_TYPE* value = X509_ATTRIBUTE_count(attribute) == 1 ? X509_ATTRIBUTE_get0_type(attribute, 0) : nullptr;
    if (!value || value->type != V_ASN1_SEQUENCE)
        return {std::nullopt, "The signature's timestamp is malformed"};
    if (kind == Kind::Rfc3161)
        return CheckRfc3161Timestamp(authenticode, value->value.sequence, trustedRoots);
    return CheckCountersignature(authenticode, value->value.sequence, trustedRoots);
}

} // namespace

TimestampCheck CheckTimestamp(const Authenticode& authenticode, const std::string& trustedRoots, std::time_t now) {
    // A signer without unauthenticated attributes leaves this null, and sk_X509_ATTRIBUTE_num of
    // null is -1, so the loop does not run.
    const STACK_OF(X509_ATTRIBUTE)* attributes = authenticode.signer->unauth_attr;
    const X509_ATTRIBUTE* found = nullptr;
    Kind kind = Kind::None;
    for (int i = 0; i < sk_X509_ATTRIBUTE_num(attributes); ++i) {
        const X509_ATTRIBUTE* attribute = sk_X509_ATTRIBUTE_value(attributes, i);
        const Kind k = KindOf(attribute);
        if (k == Kind::None)
            continue;
        // Two timestamps could disagree on the time; rather than choose one, refuse the file.
        if (found)
            return {std::nullopt, "The signature holds more than one timestamp"};
        found = attribute;
        kind = k;
    }
    if (!found)
        return {};
    TimestampCheck checked = CheckFound(authenticode, found, kind, trustedRoots);
    // With kTimestampAllowance at 300, a time 300 seconds after now passes and 301 is refused. An
    // error from the verifier carries no time and is returned unchanged.
    if (checked.time && *checked.time > now + kTimestampAllowance)
        return {std::nullopt, "The signature's timestamp lies in the future"};
    return checked;
}

} // namespace platform::signature
