#pragma once
// The Code 128 check value: the start value plus every symbol's value times its position,
// modulo 103. The sum and the weight are kept modulo 103 as they grow, so that a field of any
// length weighs its symbols without overflowing, and the check value is the same. The drawn
// symbol and the barcode font's text both take it from here.
namespace folio::barcode {

class Code128Check {
 public:
  explicit Code128Check(int start) : sum_(start % 103) {}

  void add(int value) {
    sum_ = (sum_ + value * weight_) % 103;
    weight_ = weight_ % 103 + 1;
  }

  int value() const { return sum_; }

 private:
  int sum_;
  int weight_ = 1;  // the next symbol's position, modulo 103
};

}  // namespace folio::barcode
