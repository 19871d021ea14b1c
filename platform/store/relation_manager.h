#pragma once

#include "platform/store/file_manager.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::store {

// Referential actions on update and delete; the files of this program use none.
inline constexpr int kRelationNone = 0;

struct RelationLink {
    std::string parentField;
    int parentChars = 0;
    std::string childField;
    int childChars = 0;
};

struct Relation {
    class RelationManager* related = nullptr;
    bool relatedIsChild = false; // true: declared with the child key; false: the related file is the parent
    int updateAction = kRelationNone;
    int deleteAction = kRelationNone;
    std::string childKey;
    std::vector<RelationLink> links;
};

// One file together with the files related to it. Relations are declared lazily, at the first open or close
// through this manager, by the derived class's DefineRelations.
class RelationManager {
public:
    RelationManager() = default;
    virtual ~RelationManager() = default;
    RelationManager(const RelationManager&) = delete;
    RelationManager& operator=(const RelationManager&) = delete;

    // useTransactions 1: writes through this manager are framed in transactions (every write of the store is
    // atomic on its own, so the flag is kept for callers that ask).
    void Setup(FileManager* file, int useTransactions);
    virtual void Shutdown();
    virtual void DefineRelations() {}

    // The related file is a child, reached by childKey.
    void DefineRelation(RelationManager& related, int updateAction, int deleteAction, std::string_view childKey);
    // The related file is the parent.
    void DefineRelation(RelationManager& related);
    // A link field pair of the relation declared last.
    void DefineRelationLink(std::string_view parentField, int parentChars, std::string_view childField, int childChars);

    // Opens (closes) this file and every file related to it directly or through others, each once per call.
    // Answers the first non-zero level met, after trying them all.
    int OpenFiles(int mode);
    int CloseFiles(int mode);

    FileManager* File() const { return file_; }
    bool UsesTransactions() const { return useTransactions_; }
    const std::vector<Relation>& Relations();

private:
    void EnsureRelations();
    std::vector<RelationManager*> Closure();
    int ForEachFile(const std::function<int(FileManager&)>& operation);

    FileManager* file_ = nullptr;
    bool useTransactions_ = false;
    bool relationsDefined_ = false;
    std::vector<Relation> relations_;
};

} // namespace platform::store
