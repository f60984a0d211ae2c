// A validator for the part of JSON Schema (draft 2020-12) that the schema files in docs/ use:
// type (one or a list; "integer" is a number without a fraction), properties, required,
// additionalProperties (true or false), items, minItems, const, enum, pattern, minLength, minimum,
// exclusiveMinimum, and $ref to "#/$defs/name" in the same file or "file.json#/$defs/name" in a
// file beside it. Annotations ($schema, $id, $defs, title, description) are skipped. Any other
// keyword is reported as an error, so that a schema never relies on a rule this validator ignores.
#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace hydrovet::test {

// Validates a JSON value against one schema file and the files it refers to. A call to errors()
// starts the walk, check() applies each keyword and recurses for properties and items, and ref()
// loads other documents through document(). All of them append to the one errors_ list, which is
// cleared only at the start of errors().
class JsonSchemaCheck {
public:
    // `schemaFile`: the schema to validate against; files it refers to are read from its folder.
    explicit JsonSchemaCheck(const std::filesystem::path& schemaFile)
        : folder_(schemaFile.parent_path()), main_(schemaFile.filename().string()) {}

    // The errors of `instance`, each "path: reason"; empty when it is valid.
    std::vector<std::string> errors(const QJsonValue& instance) {
        // Cleared so each call returns only its own errors. The documents_ cache outlives the
        // call, so a schema that could not be read reports that fact only on the first call.
        errors_.clear();
        // If the main schema cannot be read, the root is an empty object. check() then finds no
        // keywords, and only the read error is returned.
        const QJsonObject& root = document(main_);
        check(instance, root, main_, "$");
        return errors_;
    }

private:
    // On a read or parse failure this records an error and caches an empty object, so later $refs
    // into that file report "leads nowhere". The returned reference stays valid because std::map
    // never moves its nodes on insertion.
    const QJsonObject& document(const std::string& name) {
        auto found = documents_.find(name);
        if (found != documents_.end()) return found->second;
        QFile file(QString::fromStdString((folder_ / name).string()));
        QJsonObject root;
        if (!file.open(QIODevice::ReadOnly)) {
            errors_.push_back("schema " + name + ": cannot be read");
        } else {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
            if (error.error != QJsonParseError::NoError || !doc.isObject())
                errors_.push_back("schema " + name + ": not a JSON object");
            root = doc.object();
        }
        return documents_.emplace(name, root).first->second;
    }

    // Any other Qt type, such as Undefined for a missing value, gives "undefined". That name
    // matches no schema type, so it always fails a "type" rule.
    static std::string typeOf(const QJsonValue& v) {
        switch (v.type()) {
            case QJsonValue::Null:
                return "null";
            case QJsonValue::Bool:
                return "boolean";
            case QJsonValue::Double:
                return "number";
            case QJsonValue::String:
                return "string";
            case QJsonValue::Array:
                return "array";
            case QJsonValue::Object:
                return "object";
            default:
                return "undefined";
        }
    }

    static bool hasType(const QJsonValue& v, const QString& type) {
        // 3.0 passes because its floor equals itself, while 3.5 floors to 3 and fails. An integer
        // still matches "number" through typeOf.
        if (type == "integer") return v.isDouble() && std::floor(v.toDouble()) == v.toDouble();
        return QString::fromStdString(typeOf(v)) == type;
    }

    void fail(const std::string& path, const std::string& reason) { errors_.push_back(path + ": " + reason); }

    void check(const QJsonValue& v, const QJsonObject& schema, const std::string& doc, const std::string& path) {
        static const std::set<QString> annotations{"$schema", "$id", "$defs", "title", "description"};
        for (auto it = schema.begin(); it != schema.end(); ++it) {
            const QString key = it.key();
            const QJsonValue rule = it.value();
            if (annotations.count(key)) continue;
            if (key == "$ref") {
                ref(v, rule.toString(), doc, path);
            } else if (key == "type") {
                // A single type name is wrapped in a one-element array so both forms share the
                // loop. The error then prints the list compactly, e.g. ["string","null"].
                QJsonArray types = rule.isArray() ? rule.toArray() : QJsonArray{rule};
                bool any = false;
                for (const auto& t : types) any = any || hasType(v, t.toString());
                if (!any) fail(path, "is " + typeOf(v) + ", not " + QJsonDocument(types).toJson(QJsonDocument::Compact).toStdString());
            } else if (key == "properties") {
                // Keywords that do not apply to this kind of value are skipped, leaving "type" to
                // reject the value.
                if (!v.isObject()) continue;
                const QJsonObject props = rule.toObject();
                const QJsonObject object = v.toObject();
                // Only properties present in the value are checked; absent ones are left to
                // "required". The path grows as "$.name".
                for (auto p = props.begin(); p != props.end(); ++p)
                    if (object.contains(p.key()))
                        check(object.value(p.key()), p.value().toObject(), doc, path + "." + p.key().toStdString());
            } else if (key == "required") {
                if (!v.isObject()) continue;
                for (const auto& name : rule.toArray())
                    if (!v.toObject().contains(name.toString())) fail(path, "lacks " + name.toString().toStdString());
            } else if (key == "additionalProperties") {
                // toBool(true) means only a literal false restricts; a schema object given here is
                // not applied. Allowed names come from the sibling "properties" of this same
                // schema object only.
                if (!v.isObject() || rule.toBool(true)) continue;
                const QJsonObject props = schema.value("properties").toObject();
                for (const QString& name : v.toObject().keys())
                    if (!props.contains(name)) fail(path, "has the unknown field " + name.toStdString());
            } else if (key == "items") {
                if (!v.isArray()) continue;
                const QJsonArray items = v.toArray();
                // The index is added to the path, e.g. "$.items[2]".
                for (qsizetype i = 0; i < items.size(); ++i)
                    check(items[i], rule.toObject(), doc, path + "[" + std::to_string(i) + "]");
            } else if (key == "minItems") {
                if (v.isArray() && v.toArray().size() < rule.toInt()) fail(path, "has too few items");
            } else if (key == "const") {
                // QJsonValue equality compares numbers as doubles, so 1 and 1.0 are equal.
                if (v != rule) fail(path, "is not the constant");
            } else if (key == "enum") {
                if (!rule.toArray().contains(v)) fail(path, "is none of the allowed values");
            } else if (key == "pattern") {
                // The match is not anchored: the pattern may match anywhere in the string unless
                // it uses ^ and $.
                if (v.isString() && !QRegularExpression(rule.toString()).match(v.toString()).hasMatch())
                    fail(path, "\"" + v.toString().toStdString() + "\" does not match " + rule.toString().toStdString());
            } else if (key == "minLength") {
                // QString::size counts UTF-16 code units, not characters.
                if (v.isString() && v.toString().size() < rule.toInt()) fail(path, "is too short");
            } else if (key == "minimum") {
                if (v.isDouble() && v.toDouble() < rule.toDouble()) fail(path, "is below the minimum");
            } else if (key == "exclusiveMinimum") {
                if (v.isDouble() && v.toDouble() <= rule.toDouble()) fail(path, "is not above the minimum");
            } else {
                fail(path, "schema keyword " + key.toStdString() + " is not supported by this validator");
            }
        }
    }

    void ref(const QJsonValue& v, const QString& target, const std::string& doc, const std::string& path) {
        // "#/$defs/a" gives hash 0, so the current document is used. "other.json#/$defs/b" selects
        // other.json. With no '#', hash is -1, so the current document's root is used.
        const qsizetype hash = target.indexOf('#');
        const std::string file = hash <= 0 ? doc : target.left(hash).toStdString();
        const QString pointer = hash < 0 ? QString() : target.mid(hash + 1);
        QJsonValue node = document(file);
        // Each part is looked up as a key. A missing key yields Undefined, whose toObject() is
        // empty, so the walk ends in a non-object and fails below.
        for (const QString& part : pointer.split('/', Qt::SkipEmptyParts)) node = node.toObject().value(part);
        if (!node.isObject()) {
            fail(path, "reference " + target.toStdString() + " leads nowhere");
            return;
        }
        // Passing the target file makes nested "#/..." references resolve within the file the
        // definition came from.
        check(v, node.toObject(), file, path);
    }

    std::filesystem::path folder_;
    std::string main_;
    // Keyed by the file name as written in the $ref, relative to folder_.
    std::map<std::string, QJsonObject> documents_;
    std::vector<std::string> errors_;
};

}  // namespace hydrovet::test
