/*
 * Turns named cue calls into one-shot sounds and switches the background music on and off. A
 * static link holds the manager that other behaviours call; it is filled in start(), so a cue sent
 * through it while it is still empty plays nothing. The cue methods pass their clip field to
 * playCue, which plays it on the audio source of the manager's own object. Music takes a separate
 * path through the adSource list, so cues and music do not depend on each other.
 */
#include "game/flow/AudioManager.h"

#include "engine/core/GameObject.h"

namespace st::game {

ComponentLink<AudioManager> AudioManager::_Instance;

void AudioManager::describe(Fields<AudioManager>& f) {
    f.field("adSource", &AudioManager::adSource);
    f.field("ButtonClick", &AudioManager::ButtonClick);
    f.field("ButtonClick1", &AudioManager::ButtonClick1);
    f.field("LevelFialSound", &AudioManager::LevelFialSound);
    f.field("LevelCompleteSound", &AudioManager::LevelCompleteSound);
    f.field("textSound", &AudioManager::textSound);
    f.field("enemyDiedSound", &AudioManager::enemyDiedSound);
    f.field("Shoot", &AudioManager::Shoot);
    f.field("enemyPunch", &AudioManager::enemyPunch);
    f.field("playerPunch", &AudioManager::playerPunch);
    f.handler("buttonSound", &AudioManager::buttonSound);
    f.handler("buttonSound1", &AudioManager::buttonSound1);
    f.handler("levelFailSound", &AudioManager::levelFailSound);
    f.handler("levelCompleteSound", &AudioManager::levelCompleteSound);
    f.handler("txtWriteeSound", &AudioManager::txtWriteeSound);
    f.handler("EnemyDeath", &AudioManager::EnemyDeath);
    f.handler("OnPlayerPunchSound", &AudioManager::OnPlayerPunchSound);
    f.handler("OnEnemyPunchSound", &AudioManager::OnEnemyPunchSound);
    f.handler("OnShootingSound", &AudioManager::OnShootingSound);
    // The cast picks the overload that takes a clip; the bare name would be ambiguous between the
    // two.
    f.handler("OnHuntingFishSound", static_cast<void (AudioManager::*)(const std::string&)>(&AudioManager::OnHuntingFishSound));
    f.handler("PlayBgMusic", &AudioManager::PlayBgMusic);
    f.handler("stopBgMusic", &AudioManager::stopBgMusic);
}

void AudioManager::start() {
    // Taken only while the link is empty, so a second manager starting beside a live one does not
    // replace it.
    if (!_Instance) _Instance.set(this);
}

void AudioManager::playCue(const std::string& clip) {
    if (clip.empty()) return;
    // The source is looked up on this object at each cue, not taken from adSource.
    if (auto* source = gameObject().getComponent<AudioSource>()) source->playOneShot(clip);
}

void AudioManager::buttonSound() { playCue(ButtonClick); }
void AudioManager::buttonSound1() { playCue(ButtonClick1); }
void AudioManager::levelFailSound() { playCue(LevelFialSound); }
void AudioManager::levelCompleteSound() { playCue(LevelCompleteSound); }
void AudioManager::txtWriteeSound() { playCue(textSound); }
void AudioManager::EnemyDeath() { playCue(enemyDiedSound); }
void AudioManager::OnPlayerPunchSound() { playCue(playerPunch); }
void AudioManager::OnEnemyPunchSound() { playCue(enemyPunch); }
void AudioManager::OnShootingSound() { playCue(Shoot); }
void AudioManager::OnHuntingFishSound(const std::string& clip) { playCue(clip); }

void AudioManager::setMusicActive(bool active) {
    // The music is element 1, so a list of one entry counts as having no music.
    if (adSource.size() < 2) return;
    // Switches the whole object that carries the source, so anything else on that object goes on
    // or off with it.
    if (GameObject* music = adSource[1].gameObject()) music->setActive(active);
}

void AudioManager::PlayBgMusic() { setMusicActive(true); }
void AudioManager::stopBgMusic() { setMusicActive(false); }

}  // namespace st::game
