/*
 * Keeps one file manager together with the relations its derived class declares, and opens or
 * closes every file reachable through those relations. Relations are declared once, on the first
 * call to Relations, OpenFiles or CloseFiles, through EnsureRelations; Shutdown clears them and
 * resets the flag, so a later call declares them again. Closure gathers managers breadth first and
 * asks each one to declare its relations as it is reached, so ForEachFile meets each reachable
 * file once even when relations form a cycle.
 */
#include "platform/store/relation_manager.h"

#include <algorithm>
#include <functional>

namespace platform::store {

void RelationManager::Setup(FileManager* file, int useTransactions) {
    file_ = file;
    useTransactions_ = useTransactions != 0;
}

void RelationManager::Shutdown() {
    relations_.clear();
    relationsDefined_ = false;
    file_ = nullptr;
}

void RelationManager::DefineRelation(RelationManager& related, int updateAction, int deleteAction,
                                     std::string_view childKey) {
    relations_.push_back({&related, true, updateAction, deleteAction, std::string(childKey), {}});
}

void RelationManager::DefineRelation(RelationManager& related) {
    relations_.push_back({&related, false, kRelationNone, kRelationNone, {}, {}});
}

void RelationManager::DefineRelationLink(std::string_view parentField, int parentChars, std::string_view childField,
                                         int childChars) {
    if (!relations_.empty()) {
        // A link given before any DefineRelation has no relation to join and is dropped.
        relations_.back().links.push_back({std::string(parentField), parentChars, std::string(childField), childChars});
    }
}

const std::vector<Relation>& RelationManager::Relations() {
    EnsureRelations();
    return relations_;
}

void RelationManager::EnsureRelations() {
    if (!relationsDefined_) {
        relationsDefined_ = true;
        DefineRelations();
    }
}

// This manager and every manager reachable through relations, each once, in the order they are met.
std::vector<RelationManager*> RelationManager::Closure() {
    std::vector<RelationManager*> found{this};
    for (std::size_t next = 0; next < found.size(); ++next) {
        found[next]->EnsureRelations();
        for (const Relation& relation : found[next]->relations_) {
            if (std::find(found.begin(), found.end(), relation.related) == found.end()) {
                found.push_back(relation.related);
            }
        }
    }
    return found;
}

int RelationManager::ForEachFile(const std::function<int(FileManager&)>& operation) {
    int level = kLevelBenign;
    for (RelationManager* manager : Closure()) {
        FileManager* file = manager->File();
        int answer = file != nullptr ? operation(*file) : kLevelFatal;
        // Only the first answer that is not kLevelBenign is kept, and the remaining files are
        // still opened or closed. A manager with no file counts as kLevelFatal.
        level = level == kLevelBenign ? answer : level;
    }
    return level;
}

int RelationManager::OpenFiles(int) {
    return ForEachFile([](FileManager& file) {
        // The derived manager's one-time initialisation gives the store the file's keys before the open.
        file.EnsureOpen(kEnsureInitOnly);
        return file.OpenFile();
    });
}

int RelationManager::CloseFiles(int) {
    return ForEachFile([](FileManager& file) { return file.CloseFile(); });
}

} // namespace platform::store
