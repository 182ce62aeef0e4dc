#pragma once
// Long-term medal progress kept in the Globals tree.
namespace wk::game {

class MedalsBaseManager {
public:
    virtual ~MedalsBaseManager() = default;
    virtual void UpdateMedal(int aMedal, int anAmount) {}
};

class MedalsManager : public MedalsBaseManager {};

}  // namespace wk::game
