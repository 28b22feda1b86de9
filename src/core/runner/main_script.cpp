#include "core/runner/main_script.h"

#include "core/descriptor/text_encoding.h"
#include "script/engine/script_file.h"

namespace quorvik::core {

MainScript::MainScript(std::string path, script::ScriptHost& host)
    : path_(std::move(path)), host_(host) {}

void MainScript::releaseIfChanged() {
    std::error_code error;
    const auto date = std::filesystem::last_write_time(path_, error);
    if (error) return;
    if (date_ && *date_ == date) return;
    date_ = date;
    loaded_.reset();
}

void MainScript::adopt(std::shared_ptr<script::Script> script) {
    std::error_code error;
    const auto date = std::filesystem::last_write_time(path_, error);
    if (!error) date_ = date;
    loaded_ = std::move(script);
}

std::optional<script::ScriptResult<std::shared_ptr<script::Script>>> MainScript::script() {
    if (loaded_) return script::ScriptResult<std::shared_ptr<script::Script>>(loaded_);
    auto loaded = script::loadScriptFile(path_, host_);
    if (loaded && *loaded) loaded_ = **loaded;
    return loaded;
}

std::optional<Descriptor> runHandlerOfScriptFile(const std::string& path,
                                                 std::string_view handlerName,
                                                 const Descriptor& arguments,
                                                 script::ScriptHost& host) {
    auto loaded = script::loadScriptFile(path, host);
    if (!loaded || !*loaded) return std::nullopt;
    const std::shared_ptr<script::Script> script = **loaded;
    AppleEvent event = AppleEvent::subroutine(
        text::toLowerCase(handlerName), arguments.isList() ? arguments : Descriptor::emptyList());
    // A run without arguments carries no direct parameter.
    if (event.directParameter()->count() == 0) event.removeParameter(aevt::kKeyDirectObject);
    auto result = script->execute(event);
    (void)script::storeScriptFile(*script, path);
    if (!result) return std::nullopt;
    return std::move(*result);
}

}  // namespace quorvik::core
